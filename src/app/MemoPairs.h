// SPDX-License-Identifier: MIT
// The result memo's "Copy as CSV", "Save as CSV…" and "Plot the pairs…": the last search's pairs
// as CSV or as a picture, offered while the memo still shows them unchanged.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Divider.h"

class QAction;
class QMenu;
class QPoint;
class QWidget;
class PlotWindow;
class TMemo;

class MemoPairs : public QObject {
    Q_OBJECT
public:
    // Takes over the memo's context menu: the standard one with the three actions below it. The
    // rows and the plot take separator, the decimal separator of the memo's lines.
    MemoPairs(TMemo* memo, char separator);

    // A search starts with these inputs; Add each pair it lists; Finish once the memo shows them.
    // An open plot window then shows them too; Invalidate (the memo changed) tells it the memo
    // no longer shows its pairs.
    void Begin(const Divider::WorkingValues& w, Divider::Variable variable,
               const Divider::Circuit& circuit = {});
    void Add(const Divider::PairValues& pair) { pairs_.push_back(pair); }
    void Finish();
    void Invalidate();
    bool Valid() const { return valid_; }
    std::size_t Pairs() const { return pairs_.size(); }

    // The CSV with the window's decimal separator: ',' and '.' as for the CLI, or ';' and ','
    // under a decimal comma. ASCII throughout.
    QString Csv() const;
    QByteArray CsvBytes() const;
    // The same text made from the pairs piece by piece, each piece of about kChunkBytes handed to
    // write as it is made; returns false as soon as write does.
    bool WriteCsv(const std::function<bool(const std::string& piece)>& write) const;
    static constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

    // The standard context menu plus "Copy as CSV", "Save as CSV…" and "Plot the pairs…", enabled
    // while Valid().
    QMenu* CreateMenu();
    // Both show the busy cursor while they work.
    void CopyAsCsv() const;
    // Writes the CSV to path through a temporary file that replaces path only once it is
    // complete: a failure leaves an existing file as it was and no new one, and raises
    // Extended::Fault "Cannot write <path>: <reason>".
    void SaveAsCsv(const QString& path) const;

    // The plot window of this memo, made on first use, shows the pairs in front. A mark picked on
    // it selects its line here while the memo still shows that search.
    void ShowPlot();
    PlotWindow* Plot() const;
    // Selects the search's line-th line (from 0), scrolls it into view and brings the window to front.
    void SelectLine(std::size_t line);

private:
    void ShowMenu(const QPoint& pos);
    void AskAndSave();
    // The plot window, made on first use, given the search's pairs; brought to front or not.
    void GivePlot(bool toFront);

    TMemo* memo_;
    char separator_;
    Divider::WorkingValues inputs_;
    Divider::Variable variable_ = Divider::Variable::Tap;
    Divider::Circuit circuit_;  // the search's, for the records' current and powers
    std::vector<Divider::PairValues> pairs_;
    bool valid_ = false;
    std::uint64_t search_ = 0;  // counts the searches begun
    QPointer<PlotWindow> plot_;
    std::vector<std::size_t> blockStarts_;  // the memo's first line of each block, and the count
};
