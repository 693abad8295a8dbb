// SPDX-License-Identifier: MIT
// The window worked from the keyboard alone: the tab order of each page through the memo, the
// error group as one tab stop with arrow-key selection, and Enter on a focused push button.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "UrlSink.h"
#include "Vardin1.h"
#include "WindowFixture.h"

namespace {

QString Name(const QWidget* w) {
    if (w == nullptr) return QStringLiteral("(none)");
    if (const auto* radio = qobject_cast<const QRadioButton*>(w); radio && w->objectName().isEmpty())
        return radio->text();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

}  // namespace

class KeyboardTest : public WindowFixture {
    Q_OBJECT

public:
    KeyboardTest() : WindowFixture(Start::ActiveWindow) {}  // keys go to its focus widget

private:
    QWidget* Focus() const { return QApplication::focusWidget(); }
    void Press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = Focus();
        QVERIFY(target != nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    // Focus on the memo by a click, as a user puts it there.
    void FocusMemo() {
        QTest::mouseClick(form->Memo1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(Focus(), static_cast<QWidget*>(form->Memo1));
    }
    // Presses key from the memo until the focus is back on it; the names of the stops on the way.
    QStringList FocusChain(Qt::KeyboardModifiers modifiers) {
        QStringList stops;
        for (int i = 0; i < 60; ++i) {
            Press(Qt::Key_Tab, modifiers);
            if (Focus() == form->Memo1) return stops;
            stops << Name(Focus());
        }
        stops << QStringLiteral("(never back on Memo1)");
        return stops;
    }

private slots:
    // Tab from the memo visits every enabled control of the page in front, in the designed
    // order, and comes round to the memo; Shift+Tab walks the same way back. The memo keeps
    // its text, also when all of it is selected.
    void tabWalksEveryPageThroughTheMemo_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("AutoFit") << 0
                                 << QStringList{"qt_tabwidget_tabbar",
                                                "UHEdit",
                                                "uhvar",
                                                "rufix",
                                                "rudefault",
                                                "rumin",
                                                "rumax",
                                                "UMEdit",
                                                "umvar",
                                                "rlfix",
                                                "rldefault",
                                                "rlmin",
                                                "rlmax",
                                                "ULEdit",
                                                "ulvar",
                                                "gobtn",
                                                "10 mV",
                                                "ErrorEdit",
                                                "ReiheSel"};
        QTest::newRow("Tune") << 1
                              << QStringList{"qt_tabwidget_tabbar",
                                             "FTHigh",
                                             "FineTune",
                                             "FTLow",
                                             "FineTuneRes",
                                             "trledit",
                                             "truedit",
                                             "tuhedit",
                                             "tuledit",
                                             "tumedit",
                                             "tuhvar",
                                             "tumvar",
                                             "tulvar",
                                             "tuneresult"};
        QTest::newRow("About") << 2 << QStringList{"qt_tabwidget_tabbar", "about", "web", "mail"};
    }
    void tabWalksEveryPageThroughTheMemo() {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        ShowPage(form->PageControl1->widget(page));
        FocusMemo();
        QTest::keyClicks(form->Memo1, QStringLiteral("kept"));
        QTest::keyClick(form->Memo1, Qt::Key_A, Qt::ControlModifier);

        QCOMPARE(FocusChain(Qt::NoModifier), order);
        QStringList back = order;
        std::reverse(back.begin(), back.end());
        QCOMPARE(FocusChain(Qt::ShiftModifier), back);
        QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("kept"));
        QVERIFY(recorder.errors.isEmpty());
    }

    // Ctrl+Tab is the way to type a tab character into the memo.
    void ctrlTabTypesATab() {
        FocusMemo();
        QTest::keyClicks(form->Memo1, QStringLiteral("a"));
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClicks(form->Memo1, QStringLiteral("b"));
        QCOMPARE(Focus(), static_cast<QWidget*>(form->Memo1));
        QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("a\tb"));
    }

    // Tab and Shift+Tab into the error group land on its selected item, and the group is one
    // stop: the next Tab leaves it.
    void errorGroupIsOneStopOnItsSelection() {
        const auto into = [&](int item, QWidget* from, Qt::KeyboardModifiers modifiers) {
            from->setFocus(Qt::OtherFocusReason);
            Press(Qt::Key_Tab, modifiers);
            QCOMPARE(Name(Focus()), Name(form->ErrorGroup->Item(item)));
        };
        into(3, form->gobtn, Qt::NoModifier);
        Press(Qt::Key_Tab);
        QCOMPARE(Focus(), static_cast<QWidget*>(form->ErrorEdit));
        into(3, form->ErrorEdit, Qt::ShiftModifier);
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focus(), static_cast<QWidget*>(form->gobtn));

        QTest::mouseClick(form->ErrorGroup->Item(1), Qt::LeftButton, {}, QPoint(6, 7));
        into(1, form->gobtn, Qt::NoModifier);
        into(1, form->ErrorEdit, Qt::ShiftModifier);

        // Pressed on another item and let go off it: focused there, nothing selected anew.
        QRadioButton* pressed = form->ErrorGroup->Item(4);
        QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(6, 7));
        QTest::mouseMove(pressed, QPoint(200, 7));
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(200, 7));
        QCOMPARE(Focus(), static_cast<QWidget*>(pressed));
        QCOMPARE(form->ErrorGroup->ItemIndex(), 1);
        into(1, form->gobtn, Qt::NoModifier);
    }

    // Arrow keys move the selection with the focus, round the ends, and each move sets the
    // accepted error as a click on the item does ("else" reads ErrorEdit).
    void arrowKeysSelectErrorItems_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("items");  // selected after each press, from "10 mV"
        QTest::newRow("Down") << int(Qt::Key_Down) << QList<int>{4, 5, 0, 1, 2, 3};
        QTest::newRow("Right") << int(Qt::Key_Right) << QList<int>{4, 5, 0};
        QTest::newRow("Up") << int(Qt::Key_Up) << QList<int>{2, 1, 0, 5, 4, 3};
        QTest::newRow("Left") << int(Qt::Key_Left) << QList<int>{2, 1, 0, 5};
    }
    void arrowKeysSelectErrorItems() {
        QFETCH(int, key);
        QFETCH(QList<int>, items);
        const float maxErr[] = {10.0f, 1.0f, 0.1f, 0.01f, 0.001f, 0.005f};
        form->gobtn->setFocus(Qt::OtherFocusReason);
        Press(Qt::Key_Tab);
        for (int item : items) {
            Press(key);
            QCOMPARE(form->ErrorGroup->ItemIndex(), item);
            QCOMPARE(Name(Focus()), Name(form->ErrorGroup->Item(item)));
            QCOMPARE(form->W.MaxErr, maxErr[item]);
        }
        QVERIFY(recorder.errors.isEmpty());
    }

    // A malformed ErrorEdit is read when an arrow key reaches "else": one report, and the
    // selection has moved.
    void arrowOntoElseReadsTheBox() {
        form->ErrorEdit->setFocus(Qt::OtherFocusReason);
        form->ErrorEdit->selectAll();
        QTest::keyClicks(form->ErrorEdit, QStringLiteral("bad"));
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        QCOMPARE(form->ErrorGroup->ItemIndex(), 5);
        QCOMPARE(recorder.errors, QStringList{"'bad' is not a valid floating point value."});
    }

    // Enter and Return click a focused push button once, as Space does; with Ctrl or Alt held
    // they do not.
    void enterClicksTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        for (const char* name : {"gobtn", "rudefault", "rldefault", "about", "web", "mail"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void enterClicksTheFocusedButton() {
        QFETCH(QString, button);
        auto* b = form->findChild<QPushButton*>(button);
        QVERIFY(b != nullptr);
        const UrlSink sink;
        ShowPage(b->parentWidget()->parentWidget() == form->AutoFit ? form->AutoFit : b->parentWidget());
        b->setFocus(Qt::OtherFocusReason);
        QCOMPARE(Focus(), static_cast<QWidget*>(b));
        QSignalSpy clicks(b, &QAbstractButton::clicked);

        Press(Qt::Key_Return);
        QCOMPARE(clicks.size(), 1);
        Press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicks.size(), 2);
        Press(Qt::Key_Space);
        QCOMPARE(clicks.size(), 3);
        Press(Qt::Key_Return, Qt::ControlModifier);
        Press(Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(clicks.size(), 3);
        QCOMPARE(Focus(), static_cast<QWidget*>(b));
        QCOMPARE(sink.urls.size(), button == "web" || button == "mail" ? 3 : 0);
        QVERIFY(recorder.errors.isEmpty());
    }

    // What the Enter-clicked buttons do: "go" lists, "default" resets the bounds.
    void enterRunsTheButtonsHandler() {
        form->gobtn->setFocus(Qt::OtherFocusReason);
        Press(Qt::Key_Return);
        QCOMPARE(form->Memo1->toPlainText().count(QLatin1Char('\n')) + 1, 37);
        form->rumin->setText(QStringLiteral("5"));
        form->rlmax->setText(QStringLiteral("7"));
        form->rudefault->setFocus(Qt::OtherFocusReason);
        Press(Qt::Key_Enter, Qt::KeypadModifier);
        form->rldefault->setFocus(Qt::OtherFocusReason);
        Press(Qt::Key_Return);
        QCOMPARE(form->rumin->text(), QStringLiteral("1"));
        QCOMPARE(form->rlmax->text(), QStringLiteral("10e6"));
    }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
