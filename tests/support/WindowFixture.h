// SPDX-License-Identifier: MIT
// The base of the window test classes: a fresh window for every test function, the error and
// confirmation boxes recorded instead of shown, and the user's clicks and keys.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

#include "ErrorRecorder.h"
#include "Vardin1.h"

class QAccessibleInterface;
class QLineEdit;
class QWidget;

// What a screen reader calls an object: its name, and for a combo box (which Qt names by its
// current item on Linux) its label.
QString Spoken(QAccessibleInterface* a);
// The accessible objects on the screen under a that take the focus, depth first.
void CollectFocusable(QAccessibleInterface* a, QList<QAccessibleInterface*>& out);

class WindowFixture : public QObject {
    Q_OBJECT

public:
    enum class Start {
        ShownWindow,   // every test function starts with a new window, shown and exposed
        ActiveWindow,  // the same, and the active window, so that keys go to its focus widget
        NoWindow,      // the test functions make their windows with NewWindow()
    };
    explicit WindowFixture(Start start = Start::ShownWindow) : start_(start) {}

protected:
    std::unique_ptr<TForm1> form;
    ErrorRecorder recorder;

    // A new window in place of the old one, not shown, under the given decimal separator;
    // the recorder starts empty.
    void NewWindow(char separator = '.');
    // A left click in the middle of w, or at a point of it.
    static void Click(QWidget* w);
    static void Click(QWidget* w, QPoint at);
    // A click on a radio button's or check box's indicator.
    static void ClickRadio(QWidget* radio);
    // Empties the box, then types the text into it.
    static void SetText(QLineEdit* edit, const QString& text);
    // A click on the page's tab.
    void ShowPage(QWidget* page);
    // The memo's lines; none when it is empty.
    QStringList MemoLines() const;

protected slots:
    void init();
    void cleanup();

private:
    Start start_;
};
