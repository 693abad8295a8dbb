// SPDX-License-Identifier: MIT
// The result memo's "Copy as CSV" and "Save as CSV…": the last search's pairs
// as table rows, offered while the memo still shows them unchanged.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "Divider.h"

class QAction;
class QMenu;
class QPoint;
class QWidget;
class TMemo;

class MemoCsv : public QObject {
    Q_OBJECT
public:
    // Takes over the memo's context menu: the standard one with the two actions below it.
    explicit MemoCsv(TMemo* memo);

    // A search starts with these inputs; Add each pair it lists; Finish once the memo shows them.
    void Begin(const Divider::WorkingValues& w, Divider::Variable variable);
    void Add(const Divider::PairValues& pair) { pairs_.push_back(pair); }
    void Finish() { valid_ = true; }
    void Invalidate() { valid_ = false; }
    bool Valid() const { return valid_; }

    // The rows with the window's decimal separator: ',' and '.' as for the CLI, or ';' and ','
    // under a decimal comma.
    QString Csv() const;

    // The standard context menu plus "Copy as CSV" and "Save as CSV…", enabled while Valid().
    QMenu* CreateMenu();
    void CopyAsCsv() const;
    // Writes Csv() to path; a failure raises Extended::Fault.
    void SaveAsCsv(const QString& path) const;

private:
    void ShowMenu(const QPoint& pos);
    void AskAndSave();

    TMemo* memo_;
    Divider::WorkingValues inputs_;
    Divider::Variable variable_ = Divider::Variable::Middle;
    std::vector<Divider::PairValues> pairs_;
    bool valid_ = false;
};
