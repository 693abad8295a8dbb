// SPDX-License-Identifier: MIT
// The main window, the AutoFit page and the About page, driven through real widgets.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <memory>

#include "AppSetup.h"
#include "Contact.h"
#include "SpinButton.h"
#include "UrlSink.h"
#include "Vardin1.h"
#include "WindowFixture.h"
#include "WindowStyle.h"

namespace {

// The row expected for 1.6k below 4.7k across 5 V: the tap lies at 5 * 1600 / 6300 = 1.26984 V,
// printed as 1.270, which is 5.16 mV off the wanted 1.275 V. The last column fits parts of 1%: 5 V
// * 1616 / 6269 and 5 V * 1584 / 6331 lie 37.89 mV apart. The comparisons take the whole string,
// so the column padding counts too.
const char* const kDefaultLine = "  1.60k   4.70k   6.300k  -    5.16m    1.270   37.89m";

}  // namespace

// Qt Test runs each private slot as a test function, and a slot ending in _data supplies the rows
// for the slot of the same name without that ending. The tests act on the window in form, mostly
// by clicks and keys, then compare widget texts, the working values in form->W and the messages
// collected in recorder. A failing QCOMPARE or QVERIFY returns from the function it stands in, so
// later steps of that test are skipped and cleanup must not depend on reaching the last line.
class WindowTest : public WindowFixture {
    Q_OBJECT

private slots:
    // Pins the window before any input. Other tests build on these values: series index 2, error
    // item 3 and the tap voltage as the variable one are the starting points for their clicks and
    // key presses.
    void startState() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Vardin  V2.2"));
        QCOMPARE(form->PageControl1->currentWidget(), form->AutoFit);
        QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("AutoFit"));
        QCOMPARE(form->PageControl1->tabText(1), QStringLiteral("Tune"));
        QCOMPARE(form->PageControl1->tabText(2), QStringLiteral("About"));
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        QCOMPARE(form->header->text(), QStringLiteral("click go to calculate the values"));
        QVERIFY(form->header->width() > 28);  // grew to its caption
        QCOMPARE(form->ReiheSel->currentText(), QStringLiteral("E24"));
        QCOMPARE(form->ReiheSel->currentIndex(), 2);
        QCOMPARE(form->ErrorGroup->ItemIndex(), 3);
        QVERIFY(form->umvar->isChecked() && !form->uhvar->isChecked() && !form->ulvar->isChecked());
        QVERIFY(!form->rufix->isChecked() && !form->rlfix->isChecked());
        QVERIFY(!form->ruedit->isEnabled() && !form->rledit->isEnabled());
        QVERIFY(form->rumin->isEnabled() && form->rlmax->isEnabled());
        QCOMPARE(form->uhvar->text(), QStringLiteral("variable"));
        QCOMPARE(form->rufix->text(), QStringLiteral("fixed"));
        QCOMPARE(form->rumin->text(), QStringLiteral("1"));
        QCOMPARE(form->rlmax->text(), QStringLiteral("10e6"));
        QCOMPARE(form->ruedit->text(), QStringLiteral("1e3"));
        QCOMPARE(form->ErrorEdit->text(), QStringLiteral("5e-3"));
        QCOMPARE(form->truedit->text(), QStringLiteral("1000"));
        QCOMPARE(form->trledit->text(), QStringLiteral("1000"));
        QCOMPARE(form->tuhedit->text(), QStringLiteral("tuhedit"));
        QCOMPARE(form->FTHigh->text(), QStringLiteral("FTHigh"));
        QCOMPARE(form->tuneresult->text(), QStringLiteral("tuneresult"));
        QVERIFY(form->FTHigh->isReadOnly() && form->tuneresult->isReadOnly());
        QVERIFY(!form->tuhvar->isChecked() && !form->tumvar->isChecked() && !form->tulvar->isChecked());
        QCOMPARE(form->FineTune->value(), 10);
        QCOMPARE(form->FineTune->maximum(), 10);

        // The series and the error limit are already in W at the start, while the voltages and
        // resistors are still zero: the boxes show numbers, but those are not read until a click
        // needs them.
        const Divider::WorkingValues& w = form->W;
        QCOMPARE(w.Reihe, std::uint8_t{2});
        QCOMPARE(w.Tol, 0.01f);
        QCOMPARE(w.MaxErr, 0.01f);
        QCOMPARE(w.Uh, 0.0f);
        QCOMPARE(w.Ru, 0.0f);
        QCOMPARE(w.ParSel, Divider::Selection::None);
        QVERIFY(recorder.errors.isEmpty());
    }

    // Looks each control up by object name, so renaming a widget breaks this test even if the
    // member keeps its name. Rectangles are relative to the parent widget, which is why controls
    // on different pages can have overlapping coordinates.
    void controlsAreNamedPlacedAndHinted() {
        const struct {
            const char* name;
            QRect geometry;
            const char* hint;  // nullptr: no hint
        } controls[] = {
            {"Image1", {0, 28, 50, 200}, nullptr},
            {"PageControl1", {56, 0, 361, 233}, nullptr},
            {"UHEdit", {0, 1, 49, 21}, "the upper voltage"},
            {"ruedit", {2, 10, 49, 21}, "fixed resistor"},
            {"rumax", {192, 16, 49, 21}, "upper boundary for resistor"},
            {"gobtn", {232, 180, 75, 25}, "calculate the divider"},
            {"ErrorGroup", {256, 0, 65, 105}, "the acceptable error, either fixed or variable"},
            {"ReiheSel", {256, 128, 65, 21}, "resistor values as selection"},
            {"FineTune", {224, 0, 49, 201}, "adjust the parallel resistor"},
            {"tuneresult", {128, 88, 64, 21}, "the achieved voltage with the parallel one"},
            {"truedit", {0, 40, 64, 21}, nullptr},
            {"tuhvar", {64, 0, 57, 17}, nullptr},
            {"truspin", {64, 40, 20, 25}, nullptr},
            {"mail", {6, 88, 64, 25}, "call the mail client and setup an mail to mevo"},
        };
        for (const auto& c : controls) {
            auto* w = form->findChild<QWidget*>(QString::fromLatin1(c.name));
            // Returns on a missing widget, so the lines below never dereference a null pointer,
            // and the failure message carries the name that was not found.
            QVERIFY2(w != nullptr, c.name);
            QCOMPARE(w->geometry(), c.geometry);
            // A control listed without a hint must really have none: the null entry is compared as
            // an empty string instead of being skipped.
            QCOMPARE(w->toolTip(), c.hint ? QString::fromUtf8(c.hint) : QString());
            if (c.hint) QCOMPARE(w->toolTipDuration(), 2500);
        }
        QCOMPARE(form->Memo1->toolTip(), QStringLiteral("dclick to  clear"));
        QCOMPARE(form->header->toolTip(),
                 QStringLiteral("the column header is dependent on which voltage is choosen variable"));
        // The delay before a tool tip opens comes from the style, in milliseconds, while the time
        // it stays open is set on the widget itself, as checked above.
        QCOMPARE(form->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
        QVERIFY(form->header->font().fixedPitch());
        QCOMPARE(form->Memo1->font().pointSize(), 8);
    }

    // What a listener meets on each page: every focus stop on the screen has a name of its own
    // there, and a hinted control its hint as description.
    void accessibleNamesOnEveryPage() {
        // The pages are shown one after the other and the focus stops collected anew for each,
        // since what can take the focus depends on the page in front.
        for (QWidget* page : {form->AutoFit, form->Tune, form->AboutSheet}) {
            ShowPage(page);
            QList<QAccessibleInterface*> stops;
            CollectFocusable(QAccessible::queryAccessibleInterface(form.get()), stops);
            // A lower bound on the stops found. Without it an empty list would let the loop below
            // pass without checking anything.
            QVERIFY2(stops.size() >= 5, qPrintable(page->objectName()));
            // Declared inside the page loop, so a name has to be unique only within one page; the
            // same name may return on another.
            QStringList names;
            for (QAccessibleInterface* a : stops) {
                const QString name = Spoken(a);
                QObject* object = a->object();
                const QString where = page->objectName() + QLatin1Char(' ') +
                                      (object ? object->objectName() : QString()) + QLatin1String(": ") +
                                      name;
                QVERIFY2(!name.trimmed().isEmpty(), qPrintable(where));
                if (a->role() == QAccessible::PageTabList) {
                    // Qt names the tab bar by its current tab.
                    QCOMPARE(name, form->PageControl1->tabText(form->PageControl1->currentIndex()));
                    // The tab bar is left out of the uniqueness check, because its name changes
                    // with the current page and may equal that of another control.
                    continue;
                }
                QVERIFY2(!names.contains(name), qPrintable(where + QLatin1String(" twice")));
                names << name;
                // The cast gives null for an interface without an object or with one that is not a
                // widget; such stops are checked for their name only.
                auto* w = qobject_cast<QWidget*>(object);
                if (w && !w->toolTip().isEmpty()) {
                    // Compares the hint twice: as the widget's own property, and as the
                    // accessibility interface hands it out, which is the text a screen reader
                    // receives.
                    QCOMPARE(w->accessibleDescription(), w->toolTip());
                    QCOMPARE(a->text(QAccessible::Description), w->toolTip());
                }
            }
        }
        const struct {
            QWidget* control;
            const char* name;
        } spoken[] = {
            {form->Memo1, "result list"},
            {form->UHEdit, "top voltage"},
            {form->rumin, "upper resistor, minimum"},
            {form->rlfix, "lower resistor fixed"},
            {form->umvar, "tap voltage variable"},
            {form->ErrorGroup, "accepted error"},
            {form->ReiheSel, "resistor series"},
            {form->gobtn, "go"},
            {form->tuhvar, "top voltage is the result"},
            {form->tuneresult, "tuned voltage"},
            {form->web, "web"},
        };
        // Asks each widget for its interface directly instead of walking the visible tree, so
        // controls on pages that are not in front can be checked as well.
        for (const auto& s : spoken) {
            QCOMPARE(Spoken(QAccessible::queryAccessibleInterface(s.control)), QString::fromUtf8(s.name));
        }
        QCOMPARE(form->gobtn->accessibleDescription(), QStringLiteral("calculate the divider"));
    }

    void tabOrder() {
        // Walks the focus chain from the first expected widget and notes the expected ones in the
        // order met. Widgets outside the list are passed over, so the check concerns relative
        // order, not direct neighbours. A mismatch returns from the lambda only: the test is
        // marked as failed, yet the later calls still run.
        const auto order = [&](const QList<QWidget*>& expected) {
            QList<QWidget*> seen;
            QWidget* w = expected.first();
            // The focus chain is a ring, so a widget missing from it would keep the walk going
            // forever; the limit of 500 steps ends it and the comparison then fails with a shorter
            // list.
            for (int i = 0; i < 500 && seen.size() < expected.size(); ++i, w = w->nextInFocusChain()) {
                if (expected.contains(w) && !seen.contains(w)) seen << w;
            }
            QCOMPARE(seen, expected);
        };
        // The first radio button stands for the whole error group here; its other items are not
        // listed.
        order({form->UHEdit,    form->uhvar,     form->ruedit,
               form->rufix,     form->rudefault, form->rumin,
               form->rumax,     form->UMEdit,    form->umvar,
               form->rledit,    form->rlfix,     form->rldefault,
               form->rlmin,     form->rlmax,     form->ULEdit,
               form->ulvar,     form->gobtn,     form->ErrorGroup->Item(0),
               form->ErrorEdit, form->ReiheSel});
        order({form->FTHigh, form->FineTune, form->FTLow, form->FineTuneRes, form->trledit, form->truedit,
               form->tuhedit, form->tuledit, form->tumedit, form->tuhvar, form->tumvar, form->tulvar,
               form->tuneresult});
        order({form->about, form->web, form->mail});
        order({form->Memo1, form->PageControl1});
        // The spin button and the picture take part by mouse alone. With NoFocus neither a click
        // nor the tab key moves the focus to them.
        QCOMPARE(form->truspin->focusPolicy(), Qt::NoFocus);
        QCOMPARE(form->Image1->focusPolicy(), Qt::NoFocus);
    }

    // Runs the search with untouched start values. The counts and the known line hold for series
    // E24, a limit of 0.01 and bounds from 1 to 10e6, so a change to any of these defaults shows
    // up here.
    void goWithDefaultsListsTheKnownLine() {
        Click(form->gobtn);
        QVERIFY(recorder.errors.isEmpty());
        QCOMPARE(form->header->text(),
                 QStringLiteral("rlower    rupper  rsumm     error      Umiddle  Tolerance"));
        const QStringList lines = MemoLines();
        QCOMPARE(lines.size(), 37);
        QVERIFY(lines.contains(QString::fromLatin1(kDefaultLine)));
        // W is filled from the boxes by the click. The float literals matter: 1.275 as a double
        // would not be the number stored in a float field.
        QCOMPARE(form->W.Um, 1.275f);
        QCOMPARE(form->W.RuMax, 10e6f);

        // A second click lists this search only.
        Click(form->gobtn);
        QCOMPARE(MemoLines().size(), 37);
    }

    // Walks the three buttons that choose the unknown voltage. The table holds pointers to
    // members, so the same steps run on each button and the window is looked up only at the time
    // of use.
    void variableVoltageButtons() {
        const struct {
            TRadioButton* TForm1::*button;
            const char* header;
        } cases[] = {
            {&TForm1::uhvar, "rlower    rupper  rsumm     error      Utop  Tolerance"},
            {&TForm1::ulvar, "rlower    rupper  rsumm     error      Ubottom  Tolerance"},
            {&TForm1::umvar, "rlower    rupper  rsumm     error      Umiddle  Tolerance"},
        };
        // The tap voltage is on at the start and comes last in the table, so each click in this
        // loop turns on a button that was off.
        for (const auto& c : cases) {
            TRadioButton* button = form.get()->*c.button;
            Click(button);
            QVERIFY(button->isChecked());
            // Adding the three states proves that exactly one is on, which checking the clicked
            // button alone would not show.
            QCOMPARE(
                int(form->uhvar->isChecked()) + int(form->umvar->isChecked()) + int(form->ulvar->isChecked()),
                1);
            Click(form->gobtn);
            QCOMPARE(form->header->text(), QString::fromLatin1(c.header));
        }
        // Turning a button on reads its voltage.
        SetText(form->UHEdit, "7.5");
        // The loop ended with the tap voltage on, so this click really switches buttons and
        // therefore reads 7.5 from the box.
        Click(form->uhvar);
        QCOMPARE(form->W.Uh, 7.5f);
        // Clicking the button that is on keeps it on and reads nothing.
        SetText(form->UHEdit, "abc");
        Click(form->uhvar);
        QVERIFY(form->uhvar->isChecked());
        QVERIFY(recorder.errors.isEmpty());
        // A malformed voltage: the others are off already, the button stays on, the value is kept.
        SetText(form->UMEdit, "x");
        Click(form->umvar);
        QCOMPARE(recorder.errors, QStringList{"'x' is not a valid floating point value."});
        QVERIFY(form->umvar->isChecked() && !form->uhvar->isChecked() && !form->ulvar->isChecked());
    }

    // Order is checked after the voltages are stored but before the resistor bounds are read: 6 V
    // at the tap above 5 V at the top brings up the question, W.Um already holds 6, and the text
    // "abc" in the lower bound causes no error.
    void voltagesOutOfOrderAsk() {
        Click(form->gobtn);
        SetText(form->UMEdit, "6");
        SetText(form->rlmin, "abc");  // never read
        Click(form->gobtn);
        QCOMPARE(recorder.confirms, QStringList{"Confirm|Voltages out of range"});
        QVERIFY(recorder.errors.isEmpty());
        // The lines of the first search are gone although the second one never ran, so the memo is
        // emptied before the voltages are compared.
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        QCOMPARE(form->header->text(),
                 QStringLiteral("rlower    rupper  rsumm     error      Umiddle  Tolerance"));
        QCOMPARE(form->W.Um, 6.0f);
        QCOMPARE(form->W.RlMin, 1.0f);  // from the first search

        // Falling order and all equal pass.
        SetText(form->UHEdit, "0");
        SetText(form->UMEdit, "2");
        SetText(form->ULEdit, "5");
        SetText(form->rlmin, "1");
        Click(form->gobtn);
        // The recorder adds up over the whole test. A count still at 1 means that 0, 2 and 5 V
        // from top to bottom raised no further question.
        QCOMPARE(recorder.confirms.size(), 1);
    }

    void malformedBoxEndsTheClick() {
        // Two kinds of failure: text that does not parse, and a number that parses but does not
        // fit. 1e39 is a valid double yet above the float limit of about 3.4e38, hence the
        // overflow message, whereas 1e5000 exceeds even a double and is reported as malformed.
        const struct {
            QLineEdit* TForm1::*edit;
            const char* text;
            const char* message;
        } cases[] = {
            {&TForm1::UHEdit, "", "'' is not a valid floating point value."},
            {&TForm1::rlmin, "1,5", "'1,5' is not a valid floating point value."},
            {&TForm1::rumax, "1e5000", "'1e5000' is not a valid floating point value."},
            {&TForm1::rumax, "1e39", "Floating point overflow."},
        };
        for (const auto& c : cases) {
            // A new window for each case brings back the start caption, the empty memo and zeroed
            // working values. The recorder is not part of the window and has to be emptied
            // separately.
            form = std::make_unique<TForm1>('.');
            recorder.errors.clear();
            (form.get()->*c.edit)->setText(QString::fromUtf8(c.text));
            Click(form->gobtn);
            QCOMPARE(recorder.errors, QStringList{QString::fromUtf8(c.message)});
            QCOMPARE(form->header->text(), QStringLiteral("click go to calculate the values"));
            QVERIFY(form->Memo1->toPlainText().isEmpty());
        }
        // Values read before the failing box stay stored.
        QCOMPARE(form->W.Uh, 5.0f);
        QCOMPARE(form->W.RlMax, 10e6f);
        QCOMPARE(form->W.RuMin, 1.0f);
        QCOMPARE(form->W.RuMax, 0.0f);
    }

    // Zero is a well-formed number, so the boxes are read without complaint and the fault arises
    // only once the search runs. The wide limit of 10 V lets a pair through before that, so there
    // is a line to keep, and the header has been replaced by then as well.
    void faultDuringTheSearchKeepsItsLines() {
        Click(form->ErrorGroup->Item(0));  // 10 V
        SetText(form->rumin, "0");
        Click(form->gobtn);
        QCOMPARE(recorder.errors, QStringList{"Floating point division by zero."});
        QCOMPARE(MemoLines().size(), 1);
        QCOMPARE(form->header->text(),
                 QStringLiteral("rlower    rupper  rsumm     error      Umiddle  Tolerance"));
    }

    // Fixing a resistor swaps which boxes are enabled: its value box opens and its two bounds
    // close. With both fixed only one pair is left, and its error of 5.16 mV is within the limit
    // of 10 mV, so exactly one line is listed.
    void fixedResistors() {
        Click(form->rufix);
        QVERIFY(form->ruedit->isEnabled() && !form->rumin->isEnabled() && !form->rumax->isEnabled());
        Click(form->rlfix);
        QVERIFY(form->rledit->isEnabled() && !form->rlmin->isEnabled() && !form->rlmax->isEnabled());
        form->ruedit->setText(QStringLiteral("4.7e3"));
        form->rledit->setText(QStringLiteral("1600"));
        Click(form->gobtn);
        QCOMPARE(MemoLines(), QStringList{QString::fromLatin1(kDefaultLine)});

        // The bound boxes are still read while disabled.
        form->rumax->setText(QStringLiteral("?"));
        Click(form->gobtn);
        QCOMPARE(recorder.errors, QStringList{"'?' is not a valid floating point value."});

        // Default buttons rewrite the disabled bounds and leave them disabled.
        form->rumin->setText(QStringLiteral("22"));
        Click(form->rudefault);
        QCOMPARE(form->rumin->text(), QStringLiteral("1"));
        QCOMPARE(form->rumax->text(), QStringLiteral("10e6"));
        QVERIFY(!form->rumin->isEnabled());
        form->rlmin->setText(QStringLiteral("22"));
        Click(form->rldefault);
        QCOMPARE(form->rlmin->text(), QStringLiteral("1"));

        // A second click releases the resistor again. The bounds become editable and the fixed
        // value stays in its box for the next time.
        Click(form->rufix);
        Click(form->rlfix);
        QVERIFY(!form->ruedit->isEnabled() && form->rumin->isEnabled() && form->rlmax->isEnabled());
        QCOMPARE(form->ruedit->text(), QStringLiteral("4.7e3"));
    }

    // Items 0 to 4 carry a fixed limit, and choosing one stores it at once. Item 5 takes the limit
    // from the text box: the start text 5e-3 gives 0.005.
    void errorGroup() {
        QCOMPARE(ErrorItems::kItems[4].maxErr, 0.001f);
        QCOMPARE(QString::fromLatin1(ErrorItems::kItems[ErrorItems::kElse].text), QStringLiteral("else"));
        const float values[] = {10.0f, 1.0f, 0.1f, 0.01f, 0.001f};
        for (int i = 0; i < 5; ++i) {
            Click(form->ErrorGroup->Item(i));
            QCOMPARE(form->ErrorGroup->ItemIndex(), i);
            QCOMPARE(form->W.MaxErr, values[i]);
        }
        Click(form->ErrorGroup->Item(5));
        QCOMPARE(form->W.MaxErr, 0.005f);
        SetText(form->ErrorEdit, "2e-3");
        QCOMPARE(form->W.MaxErr, 0.005f);  // read at the next "go"
        Click(form->gobtn);
        QCOMPARE(form->W.MaxErr, 0.002f);

        SetText(form->ErrorEdit, "bad");
        // Each click reads the text again, so two clicks give two errors and the last good limit,
        // 0.002, stays in place.
        Click(form->gobtn);
        Click(form->gobtn);
        QCOMPARE(recorder.errors.size(), 2);
        QCOMPARE(recorder.errors[0], QStringLiteral("'bad' is not a valid floating point value."));
        QCOMPARE(form->W.MaxErr, 0.002f);

        // On another item the text box is not read.
        Click(form->ErrorGroup->Item(3));
        Click(form->gobtn);
        QCOMPARE(recorder.errors.size(), 2);
        QCOMPARE(MemoLines().size(), 37);

        // No item selected changes nothing.
        form->ErrorGroup->SetItemIndex(-1);
        form->ErrorGroupClick();
        QCOMPARE(form->W.MaxErr, 0.01f);
    }

    void seriesSelector() {
        form->ReiheSel->setFocus();
        // The selector starts at index 2, so two steps up reach index 1 and then 0, each storing
        // its series and tolerance immediately.
        QTest::keyClick(form->ReiheSel, Qt::Key_Up);
        QCOMPARE(form->W.Reihe, std::uint8_t{1});
        QCOMPARE(form->W.Tol, 0.05f);
        QTest::keyClick(form->ReiheSel, Qt::Key_Up);
        QCOMPARE(form->W.Reihe, std::uint8_t{0});
        QCOMPARE(form->W.Tol, 0.1f);
        Click(form->ErrorGroup->Item(0));
        Click(form->gobtn);
        // The first series has 6 values per decade, and 1 to 10e6 spans 7 decades, which gives 42
        // values for each resistor. Any tap lies between 0 and 5 V, so its error is at most 3.725
        // V; under the limit of 10 V no pair is dropped and all 1764 are listed.
        QCOMPARE(MemoLines().size(), 42 * 42);

        // Typed text leaves no item selected and changes nothing.
        QTest::keyClicks(form->ReiheSel->lineEdit(), "7");
        QCOMPARE(form->ReiheSel->currentIndex(), -1);
        QCOMPARE(form->ReiheSel->currentText(), QStringLiteral("E67"));
        QCOMPARE(form->W.Reihe, std::uint8_t{0});
        QCOMPARE(form->W.Tol, 0.1f);
        // Typed text must not become an item of its own; a seventh entry would have an index
        // without a series behind it.
        QCOMPARE(form->ReiheSel->count(), 6);
    }

    // The table series follow the three: each item sets its index and the IEC tolerance; the
    // arrows walk all six and stop at the ends.
    void tableSeriesItems() {
        struct Row {
            const char* text;
            std::uint8_t reihe;
            float tol;
        };
        // The last row is there twice on purpose: the fourth key press finds the selector at its
        // end and must change neither text nor values.
        const Row rows[] = {{"E48", 3, 0.02f}, {"E96", 4, 0.01f}, {"E192", 5, 0.005f}, {"E192", 5, 0.005f}};
        form->ReiheSel->setFocus();
        for (const Row& row : rows) {
            QTest::keyClick(form->ReiheSel, Qt::Key_Down);
            QCOMPARE(form->ReiheSel->currentText(), QString::fromLatin1(row.text));
            QCOMPARE(form->W.Reihe, row.reihe);
            QCOMPARE(form->W.Tol, row.tol);
        }
        QTest::keyClicks(form->ReiheSel->lineEdit(), "x");
        QCOMPARE(form->ReiheSel->currentIndex(), -1);
        QCOMPARE(form->W.Reihe, std::uint8_t{5});
        QCOMPARE(form->W.Tol, 0.005f);
        form->ReiheSel->setCurrentIndex(2);
        // Calling the handler directly makes the checks below independent of whether
        // setCurrentIndex() sets it off by itself.
        form->ReiheSelChange();
        QCOMPARE(form->W.Reihe, std::uint8_t{2});
        QCOMPARE(form->W.Tol, 0.01f);
    }

    // A window takes the locale's separator as it is made, or the one it is given whatever the
    // locale. Each window keeps the style on.
    void separatorPerWindow() {
        // The default locale belongs to the whole process. The guard puts it back even when a
        // comparison returns early, so later tests do not inherit the decimal comma.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        // Replaces the application's style first, so finding TWindowStyle further down shows that
        // making a window puts it in place again.
        QApplication::setStyle(QStringLiteral("fusion"));
        const QLocale german(QLocale::German, QLocale::Germany);
        for (const QLocale& locale : {german, QLocale::c()}) {
            QLocale::setDefault(locale);
            const char own = locale == german ? ',' : '.';
            const char other = own == ',' ? '.' : ',';
            for (const char separator : {own, other}) {
                // The new window is built before the assignment destroys the old one, so two exist
                // for a moment. The checks below run after the old one is gone, and the style has
                // to outlast it.
                form = separator == own ? std::make_unique<TForm1>() : std::make_unique<TForm1>(separator);
                QCOMPARE(form->Separator(), separator);
                QCOMPARE(form->UMEdit->text(),
                         QStringLiteral("1") + QLatin1Char(separator) + QStringLiteral("275"));
                QVERIFY(qobject_cast<TWindowStyle*>(QApplication::style()) != nullptr);
                QCOMPARE(form->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
            }
        }
    }

    // Two windows at once, one under a decimal comma: each one's memo lines, CSV and Tune texts
    // keep its own separator.
    void windowsKeepTheirOwnSeparator() {
        NewWindow(',');
        TForm1 point('.');
        // The clicks alternate between the windows. If the separator were kept in one shared
        // place, the third search would print with the other window's character.
        Click(form->gobtn);
        Click(point.gobtn);
        Click(form->gobtn);
        QVERIFY(recorder.errors.isEmpty());
        QVERIFY(MemoLines().contains("  1,60k   4,70k   6,300k  -    5,16m    1,270   37,89m"));
        QVERIFY(point.Memo1->toPlainText()
                    .split(QLatin1Char('\n'))
                    .contains("  1.60k   4.70k   6.300k  -    5.16m    1.270   37.89m"));
        QString csv = point.Memo1Pairs->Csv();
        QVERIFY(csv.count(QLatin1Char('\n')) > 2);
        // Turns the CSV with decimal points into the form expected under a decimal comma. The
        // field commas must be replaced first: "1.6,4.7" becomes "1.6;4.7" and then "1,6;4,7". The
        // other way round, decimal commas would turn into semicolons too.
        csv.replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char('.'), QLatin1Char(','));
        QCOMPARE(form->Memo1Pairs->Csv(), csv);
        // The lower resistor in parallel, the track bar on 10k: "   2.381" V tuned.
        for (TForm1* window : {form.get(), &point}) {
            window->PageControl1->setCurrentWidget(window->Tune);
            // The point is in the lower half of the 200 pixel high picture, which picks the lower
            // resistor. This has to come before the track bar is moved: its maximum is 10 at the
            // start, and setValue() would cut 24 down to that.
            QTest::mouseClick(window->Image1, Qt::LeftButton, {}, QPoint(25, 150));
            window->FineTune->setValue(24);
            const QLatin1Char separator(window->Separator());
            QCOMPARE(window->FineTuneRes->text(), QStringLiteral(" 10") + separator + QStringLiteral("000k"));
            // 10k in parallel with the lower 1000 ohms makes 909.09 ohms, and 5 V * 909.09 /
            // 1909.09 = 2.381 V.
            QCOMPARE(window->tuneresult->text(), QStringLiteral("   2") + separator + QStringLiteral("381"));
        }
    }

    void localeSeparator_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<char>("separator");
        QTest::newRow("C") << QLocale::c() << '.';
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ',';
        // A separator that does not fit in a plain char cannot be used as such, and the expected
        // result is the point.
        QTest::newRow("Arabic (not ASCII)") << QLocale(QLocale::Arabic, QLocale::Egypt) << '.';
    }
    void localeSeparator() {
        QFETCH(QLocale, locale);
        QFETCH(char, separator);
        QLocale::setDefault(locale);
        const char taken = AppSetup::LocaleSeparator();
        // The locale is put back before the comparison, because a failing QCOMPARE returns at once
        // and would leave the foreign locale set for the tests that follow.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(taken, separator);
    }

    // The designed voltages are written with the window's separator, so the first search runs
    // under either; the other start texts carry no separator.
    void startTextsUnderSeparator_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QStringList>("voltages");
        QTest::addColumn<QString>("line");
        QTest::newRow("point") << '.' << QStringList{"5.000", "1.275", "0.000"}
                               << "  1.60k   4.70k   6.300k  -    5.16m    1.270   37.89m";
        QTest::newRow("comma") << ',' << QStringList{"5,000", "1,275", "0,000"}
                               << "  1,60k   4,70k   6,300k  -    5,16m    1,270   37,89m";
    }
    // Runs once per row. The voltage boxes must differ with the separator, while the resistor and
    // error texts stay the same in both rows.
    void startTextsUnderSeparator() {
        QFETCH(char, separator);
        QFETCH(QStringList, voltages);
        QFETCH(QString, line);
        NewWindow(separator);
        QCOMPARE((QStringList{form->UHEdit->text(), form->UMEdit->text(), form->ULEdit->text()}), voltages);
        const QStringList others{form->rumin->text(), form->rumax->text(), form->ErrorEdit->text(),
                                 form->ruedit->text(), form->truedit->text()};
        QCOMPARE(others, (QStringList{"1", "10e6", "5e-3", "1e3", "1000"}));
        Click(form->gobtn);
        QVERIFY(recorder.errors.isEmpty());
        QVERIFY(MemoLines().contains(line));
        QCOMPARE(form->W.Uh, 5.0f);
        QCOMPARE(form->W.Um, 1.275f);

        // A number written with the other separator stays malformed.
        const QString other = separator == '.' ? QStringLiteral("5,000") : QStringLiteral("5.000");
        form->UHEdit->setText(other);
        Click(form->gobtn);
        QCOMPARE(recorder.errors, QStringList{"'" + other + "' is not a valid floating point value."});
    }

    // The width is held at 430 and the height has a lower limit of 400 but none of the tested
    // heights above it is cut. The rows cover one pixel below the limit, the limit itself and a
    // taller window that keeps its 650.
    void resizeRule() {
        // The rule holds for the outer (frame) size; resize() takes the client size.
        const QSize extra = form->frameGeometry().size() - form->size();
        QCOMPARE(form->frameGeometry().width(), 430);
        const struct {
            QSize outerRequest;
            QSize outerResult;
        } cases[] = {
            {{600, 300}, {430, 400}},
            {{300, 399}, {430, 400}},
            {{430, 400}, {430, 400}},
            {{500, 650}, {430, 650}},
        };
        for (const auto& c : cases) {
            form->resize(c.outerRequest - extra);
            // A window system may apply a new size some time after resize() returns, so the
            // comparison is repeated until it holds or times out.
            QTRY_COMPARE(form->frameGeometry().size(), c.outerResult);
            // QRect::bottom() is the last row inside the rectangle, hence the + 1. The memo's top
            // stays at 256 and its lower edge follows the window at a distance of 5 pixels, so all
            // extra height goes to the memo.
            QCOMPARE(form->Memo1->geometry().bottom() + 1, form->height() - 5);
            QCOMPARE(form->Memo1->y(), 256);
        }
    }

    void memoDoubleClickEmptiesIt() {
        Click(form->gobtn);
        QVERIFY(!form->Memo1->toPlainText().isEmpty());
        // Mouse events of a text edit arrive at its viewport, so the double click is sent there
        // and not to the memo itself.
        QTest::mouseDClick(form->Memo1->viewport(), Qt::LeftButton);
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        form->PageControl1->setCurrentWidget(form->AboutSheet);
        Click(form->about);
        QTest::mouseDClick(form->Memo1->viewport(), Qt::LeftButton);
        QVERIFY(form->Memo1->toPlainText().isEmpty());
    }

    // Drops go through the memo's mime-data guard: text lands where it is dropped, data without a
    // format or without text inserts nothing.
    void memoDrops_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << "text/plain" << QByteArray("4k7") << "memo4k7";
        QTest::newRow("empty text") << "text/plain" << QByteArray() << "memo";
        QTest::newRow("no format") << QString() << QByteArray() << "memo";
        QTest::newRow("other format") << "application/x-other" << QByteArray("4k7") << "memo";
    }
    void memoDrops() {
        QFETCH(QString, format);
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        form->Memo1->setPlainText(QStringLiteral("memo"));
        QMimeData mime;
        if (!format.isEmpty()) mime.setData(format, data);
        QWidget* viewport = form->Memo1->viewport();
        const QPoint at(viewport->width() - 2, viewport->height() - 2);  // after the last character
        // A drop is played through as Qt delivers it: enter, move, then drop, each sent directly
        // and handled before sendEvent() returns. The mime data lives on the stack and is still
        // alive for all three.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QCOMPARE(form->Memo1->toPlainText(), expected);
    }

    // The story replaces what the memo holds: neither the typed text nor a second copy from the
    // second click may remain, so the count is 16 lines and not 32.
    void aboutStoryAndUrls() {
        form->Memo1->setPlainText(QStringLiteral("typed"));
        QTest::mouseClick(form->PageControl1->tabBar(), Qt::LeftButton, {},
                          form->PageControl1->tabBar()->tabRect(2).center());
        QCOMPARE(form->PageControl1->currentWidget(), form->AboutSheet);
        Click(form->about);
        Click(form->about);
        const QStringList lines = MemoLines();
        QCOMPARE(lines.size(), 16);
        QCOMPARE(lines.count(QString()), 6);
        QCOMPARE(lines[0], QStringLiteral("Autofit"));
        QCOMPARE(lines[8], QStringLiteral("Tune"));
        QCOMPARE(lines[10], QStringLiteral("tune a divider by having a 10% to 1% the current in parallel."));
        QCOMPARE(lines[13], QString::fromLatin1(Vardin::kHomePage));
        QCOMPARE(lines[15], QStringLiteral("dclick to clear"));

        // The sink must exist before the two clicks, since it collects the URLs they open, and it
        // lives until the end of the test.
        const UrlSink sink;
        Click(form->web);
        Click(form->mail);
        QCOMPARE(sink.urls.size(), 2);
        QCOMPARE(sink.urls[0], QUrl(QString::fromLatin1(Vardin::kHomePage)));
        QCOMPARE(sink.urls[1].toString(),
                 QStringLiteral("mailto:") + QString::fromLatin1(Vardin::kMailAddress));
        QCOMPARE(MemoLines(), lines);
        QVERIFY(recorder.errors.isEmpty());
        QVERIFY(recorder.informs.isEmpty());
    }

    // Where the desktop refuses a URL, an information box names the address; nothing else changes.
    void refusedUrlsNameTheAddress() {
        form->PageControl1->setCurrentWidget(form->AboutSheet);
        Click(form->about);
        const QStringList lines = MemoLines();
        const UrlSink refusing(UrlSink::Answer::Refuse);
        // One ignoreMessage() call covers one message, so two refused URLs need two. An announced
        // warning that never appears fails the test, which also proves that both clicks did reach
        // the desktop call.
        for (int i = 0; i < 2; ++i) QTest::ignoreMessage(QtWarningMsg, UrlSink::kRefusedWarning);
        Click(form->web);
        Click(form->mail);
        QCOMPARE(recorder.informs,
                 (QStringList{QStringLiteral("No browser could be started. The home page is:\n") +
                                  QString::fromLatin1(Vardin::kHomePage),
                              QStringLiteral("No mail client could be started. The mail address is:\n") +
                                  QString::fromLatin1(Vardin::kMailAddress)}));
        QVERIFY(refusing.urls.isEmpty());
        QVERIFY(recorder.errors.isEmpty());
        QCOMPARE(MemoLines(), lines);
        QCOMPARE(form->PageControl1->currentWidget(), form->AboutSheet);
    }
};

// Supplies main() with a QApplication, which the widgets need before the first window is made. The
// moc include after it is required because the class with Q_OBJECT is declared in a source file
// and not in a header.
QTEST_MAIN(WindowTest)
#include "test_window.moc"
