// SPDX-License-Identifier: MIT
// The Circuit page: its controls and names, the tab's mark while a term is set, the error box of
// each bad term on "go", the terms as the search takes them, and the untouched page changing nothing.
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <cmath>

#include "Circuit.h"
#include "Vardin1.h"
#include "WindowFixture.h"

// Lets a Circuit be a column of a data table and be fetched again with QFETCH. It must stand
// outside the anonymous namespace, at global scope.
Q_DECLARE_METATYPE(Divider::Circuit)

namespace {

// The header's text before any search. Tests use it as a marker: if it is still there after "go",
// the search did not start.
const QString kNoSearch = QStringLiteral("click go to calculate the values");

// The page's boxes in tab order (what each is called shows in the error box of its bad term).
const char* const kBoxes[] = {"LoadEdit",       "TapCurrentEdit", "TotalMinEdit", "TotalMaxEdit",
                              "CurrentMinEdit", "CurrentMaxEdit", "MaxPowerEdit", "VoltageTolEdit"};

// "Box=text" pairs, typed in that order.
using Typed = QStringList;

}  // namespace

// Each test function starts with the shown window from init(); those that need a separator or an
// untouched window replace it with Fresh(). The tests of terms fill the boxes, click "go" and read
// the outcome from the recorder, the header, the memo and LastSearch().
class CircuitPageTest : public WindowFixture {
    Q_OBJECT

private:
    // Looks only below the Circuit sheet, so a box of that name on another page is not found; null
    // when there is none.
    QLineEdit* Box(const QString& name) const { return form->CircuitSheet->findChild<QLineEdit*>(name); }
    QString TabText() const {
        return form->PageControl1->tabText(form->PageControl1->indexOf(form->CircuitSheet));
    }
    // Types each "box=text" into the box it names; "WorstCaseCheck" checks the box.
    bool Type(const Typed& typed) {
        // Entries split at the first '=', and blanks after it are kept, so " -50e-9 " reaches the
        // box with them. An unknown box name gives false, and the callers verify the result, so a
        // misspelt row fails instead of passing with a term left out.
        for (const QString& entry : typed) {
            if (entry == QLatin1String("WorstCaseCheck")) {
                form->WorstCaseCheck->setChecked(true);
                continue;
            }
            const qsizetype at = entry.indexOf(QLatin1Char('='));
            QLineEdit* edit = Box(entry.left(at));
            if (edit == nullptr) return false;
            edit->setText(entry.mid(at + 1));
        }
        return true;
    }
    // A new window under the separator, shown.
    void Fresh(char separator) {
        // The old window goes, so a box or label taken from it before must be looked up again.
        NewWindow(separator);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

private slots:
    // The fourth page, after the three designed ones (the Combine page follows); every box empty,
    // the box unchecked, each control hinted and named, the names unique among the focus stops on
    // the page.
    void pageControlsAndNames() {
        QCOMPARE(form->PageControl1->count(), 5);
        QCOMPARE(form->PageControl1->indexOf(form->CircuitSheet), 3);
        QCOMPARE(TabText(), QStringLiteral("Circuit"));
        QCOMPARE(form->CircuitSheet->objectName(), QStringLiteral("CircuitSheet"));
        QList<QWidget*> order;
        // Built in the order of kBoxes; this list is the reference for the member pointers and for
        // the focus chain below.
        for (const char* name : kBoxes) {
            QLineEdit* edit = Box(QString::fromLatin1(name));
            QVERIFY2(edit != nullptr, name);
            QVERIFY(edit->text().isEmpty());
            QVERIFY(edit->isEnabled() && !edit->isReadOnly());
            QVERIFY2(!edit->accessibleName().isEmpty(), name);
            QVERIFY2(!edit->toolTip().isEmpty(), name);
            QCOMPARE(edit->accessibleDescription(), edit->toolTip());
            QVERIFY(edit->geometry().bottom() < form->CircuitSheet->height());
            order << edit;
        }
        QCOMPARE(form->WorstCaseCheck->objectName(), QStringLiteral("WorstCaseCheck"));
        QVERIFY(!form->WorstCaseCheck->isChecked());
        QVERIFY(!form->WorstCaseCheck->toolTip().isEmpty());
        order << form->WorstCaseCheck;
        // The objects found by name must be the ones the form's members point to, in the same
        // order.
        QList<QWidget*> members{form->LoadEdit,     form->TapCurrentEdit, form->TotalMinEdit,
                                form->TotalMaxEdit, form->CurrentMinEdit, form->CurrentMaxEdit,
                                form->MaxPowerEdit, form->VoltageTolEdit, form->WorstCaseCheck};
        QCOMPARE(order, members);

        // Tab order: the boxes in reading order, then the check box.
        QList<QWidget*> seen;
        QWidget* w = order.first();
        // The focus chain runs in a ring through the whole window and holds widgets that are not
        // on this list, so those are skipped. The walk starts at the first box, and the limit of
        // 500 steps ends it if a control is missing from the chain.
        for (int i = 0; i < 500 && seen.size() < order.size(); ++i, w = w->nextInFocusChain()) {
            if (order.contains(w) && !seen.contains(w)) seen << w;
        }
        QCOMPARE(seen, order);

        // The units beside the boxes.
        const struct {
            const char* label;
            const char* text;
        } units[] = {{"LoadEditUnit", "Ohm"},     {"TapCurrentEditUnit", "A"},
                     {"TotalMaxEditUnit", "Ohm"}, {"CurrentMaxEditUnit", "A"},
                     {"MaxPowerEditUnit", "W"},   {"VoltageTolEditUnit", "1% or 0.01"}};
        // Labels are found by the box's name with "Unit" added. Each pair of bounds has its unit
        // looked up at the maximum's box only.
        for (const auto& u : units) {
            auto* label = form->CircuitSheet->findChild<QLabel*>(QString::fromLatin1(u.label));
            QVERIFY2(label != nullptr, u.label);
            QCOMPARE(label->text(), QString::fromUtf8(u.text));
        }

        // The page must be on top first: CollectFocusable() skips invisible objects, so it would
        // miss these boxes.
        ShowPage(form->CircuitSheet);
        QList<QAccessibleInterface*> stops;
        CollectFocusable(QAccessible::queryAccessibleInterface(form.get()), stops);
        QStringList names;
        for (QAccessibleInterface* a : stops) {
            const QString name = a->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), a->object() ? qPrintable(a->object()->objectName()) : "");
            if (a->role() == QAccessible::PageTabList) continue;  // named by its current tab
            QVERIFY2(!names.contains(name), qPrintable(name + QLatin1String(" twice")));
            names << name;
        }
        for (const char* name : kBoxes)
            QVERIFY2(names.contains(Box(QString::fromLatin1(name))->accessibleName()), name);
        QVERIFY(names.contains(QStringLiteral("worst case")));
        QVERIFY(names.contains(QStringLiteral("result list")));

        // Under a decimal comma the tolerance's example is written with it.
        Fresh(',');
        QCOMPARE(form->CircuitSheet->findChild<QLabel*>(QStringLiteral("VoltageTolEditUnit"))->text(),
                 QStringLiteral("1% or 0,01"));
    }

    // The tab reads "Circuit •" while a box holds text or the check box is checked, whichever
    // control it is and however it was set (typed or from code).
    void tabMarksASetTerm() {
        const QString marked = QStringLiteral("Circuit \u2022");
        // Each turn starts and ends with the box empty of terms, so the mark seen belongs to this
        // box alone.
        for (const char* name : kBoxes) {
            QLineEdit* edit = Box(QString::fromLatin1(name));
            // One character is typed, so that the single Backspace below empties the box again.
            SetText(edit, QStringLiteral("1"));
            QVERIFY2(TabText() == marked, name);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QVERIFY2(TabText() == QLatin1String("Circuit"), name);
            edit->setText(QStringLiteral("x"));  // a bad value is set too
            QCOMPARE(TabText(), marked);
            edit->setText(QStringLiteral("  "));  // blanks are empty
            QCOMPARE(TabText(), QStringLiteral("Circuit"));
        }
        ClickRadio(form->WorstCaseCheck);
        QVERIFY(form->WorstCaseCheck->isChecked());
        QCOMPARE(TabText(), marked);
        // Two terms are set here; clearing one must not take the mark away while the other
        // remains.
        form->LoadEdit->setText(QStringLiteral("10e3"));
        form->WorstCaseCheck->setChecked(false);
        QCOMPARE(TabText(), marked);  // the load still is
        form->LoadEdit->clear();
        QCOMPARE(TabText(), QStringLiteral("Circuit"));
        // Setting the mark does not judge the texts: the "x" in each box has raised no report.
        QVERIFY(recorder.errors.isEmpty());
        // The other tabs keep their texts.
        QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("AutoFit"));
        QCOMPARE(form->PageControl1->tabText(2), QStringLiteral("About"));
    }

    // A bad term ends "go" with the one error box naming its box (the first in reading order);
    // the search does not run, and the window goes on once the box is emptied.
    void badTermGivesTheBox_data() {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("message");
        // The separator comes last with a default of '.', so only a row typed under the comma
        // names it.
        const auto row = [](const char* name, Typed typed, const char* message, char separator = '.') {
            QTest::newRow(name) << typed << separator << QString::fromUtf8(message);
        };
        row("load malformed", {"LoadEdit=abc"},
            "Circuit page, load: 'abc' is not a valid floating point value.");
        row("load with an SI prefix", {"LoadEdit=10k"},
            "Circuit page, load: '10k' is not a valid floating point value.");
        row("load zero", {"LoadEdit=0"}, "Circuit page, load: '0' must be above 0.");
        row("load negative", {"LoadEdit=-1e3"}, "Circuit page, load: '-1e3' must be above 0.");
        // 1e-50 is above 0 as written but below the smallest float, about 1.4e-45, and becomes 0.
        // The test for above 0 therefore has to follow the rounding.
        row("load rounds to 0", {"LoadEdit=1e-50"}, "Circuit page, load: '1e-50' must be above 0.");
        // 1e39 can be read and fails only as a float, whose largest value is about 3.4e38; 1e5000
        // in the next row exceeds extended precision as well, so it counts as unreadable.
        row("load beyond float", {"LoadEdit=1e39"}, "Circuit page, load: '1e39' is beyond single precision.");
        row("load beyond extended", {"LoadEdit=1e5000"},
            "Circuit page, load: '1e5000' is not a valid floating point value.");
        row("tap current malformed", {"TapCurrentEdit=20n"},
            "Circuit page, tap current: '20n' is not a valid floating point value.");
        // A tap current may be negative, so -4e38 is reported for its size, not for its sign.
        row("tap current beyond float", {"TapCurrentEdit=-4e38"},
            "Circuit page, tap current: '-4e38' is beyond single precision.");
        row("total min zero", {"TotalMinEdit=0"},
            "Circuit page, total resistance, minimum: '0' must be above 0.");
        row("total max negative", {"TotalMaxEdit=-20e3"},
            "Circuit page, total resistance, maximum: '-20e3' must be above 0.");
        // Each bound is fine alone; the pair is reported at the maximum's box, since 20e3 < 200e3.
        row("total min above max", {"TotalMinEdit=200e3", "TotalMaxEdit=20e3"},
            "Circuit page, total resistance, maximum: '20e3' is below the minimum.");
        row("current min malformed", {"CurrentMinEdit=1 mA"},
            "Circuit page, current, minimum: '1 mA' is not a valid floating point value.");
        row("current max zero", {"CurrentMaxEdit=0"}, "Circuit page, current, maximum: '0' must be above 0.");
        row("current min above max", {"CurrentMinEdit=1e-3", "CurrentMaxEdit=1e-4"},
            "Circuit page, current, maximum: '1e-4' is below the minimum.");
        row("power zero", {"MaxPowerEdit=0"}, "Circuit page, maximum power: '0' must be above 0.");
        row("power negative", {"MaxPowerEdit=-0.1"}, "Circuit page, maximum power: '-0.1' must be above 0.");
        row("tolerance 100%", {"VoltageTolEdit=100%"},
            "Circuit page, voltage tolerance: '100%' is out of range: from 0 up to below 100%");
        row("tolerance 1", {"VoltageTolEdit=1"},
            "Circuit page, voltage tolerance: '1' is out of range: from 0 up to below 100%");
        // The floats next to 0.99999999 are about 0.99999994 and 1; 1 is nearer, so the value
        // lands on the excluded end of the range.
        row("tolerance rounds to 1", {"VoltageTolEdit=0.99999999"},
            "Circuit page, voltage tolerance: '0.99999999' is out of range: from 0 up to below 100%");
        row("tolerance negative", {"VoltageTolEdit=-1%"},
            "Circuit page, voltage tolerance: '-1%' is out of range: from 0 up to below 100%");
        row("tolerance two percent signs", {"VoltageTolEdit=1%%"},
            "Circuit page, voltage tolerance: '1%%' is not a valid floating point value.");
        // Without its sign nothing is left to read, yet the message quotes the text as typed.
        row("tolerance a bare percent sign", {"VoltageTolEdit=%"},
            "Circuit page, voltage tolerance: '%' is not a valid floating point value.");
        row("percent sign on another term", {"MaxPowerEdit=10%"},
            "Circuit page, maximum power: '10%' is not a valid floating point value.");
        row("a point under a decimal comma", {"LoadEdit=4.7"},
            "Circuit page, load: '4.7' is not a valid floating point value.", ',');
        row("a comma under a decimal point", {"VoltageTolEdit=0,5%"},
            "Circuit page, voltage tolerance: '0,5%' is not a valid floating point value.");
        // Typed from the last box to the first, so reporting by order of typing would name the
        // tolerance; in reading order the tap current comes before the power and the tolerance.
        row("the first bad box in reading order", {"VoltageTolEdit=2", "MaxPowerEdit=0", "TapCurrentEdit=x"},
            "Circuit page, tap current: 'x' is not a valid floating point value.");
    }

    void badTermGivesTheBox() {
        QFETCH(Typed, typed);
        QFETCH(char, separator);
        QFETCH(QString, message);
        Fresh(separator);
        // A good search comes first, so that the memo has lines and the later empty memo is the
        // work of the refused "go".
        Click(form->gobtn);
        QVERIFY(!MemoLines().isEmpty());
        const Divider::SearchOptions before = form->LastSearch();
        // The good search changed the header; the marker is written back so that a search started
        // by the second "go" would overwrite it.
        form->header->setText(kNoSearch);

        QVERIFY(Type(typed));
        Click(form->gobtn);
        QCOMPARE(recorder.errors, QStringList{message});
        QVERIFY(recorder.confirms.isEmpty());
        QCOMPARE(form->header->text(), kNoSearch);  // the search did not start
        QVERIFY(MemoLines().isEmpty());
        // LastSearch() must still describe a bare divider: a refused term does not reach the
        // options.
        QVERIFY(form->LastSearch().circuit.Bare() && before.circuit.Bare());

        // Emptied, the page is the bare divider again.
        for (QLineEdit* edit : form->CircuitSheet->findChildren<QLineEdit*>()) edit->clear();
        Click(form->gobtn);
        // The recorder was not cleared, so a count of 1 means that this "go" added no report.
        QCOMPARE(recorder.errors.size(), 1);
        QVERIFY(!MemoLines().isEmpty());
    }

    // Every term typed reaches the search's options as the single-precision value of its text;
    // an empty box leaves its term out (one bound of a pair alone bounds one side).
    void termsReachTheSearch_data() {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<char>("separator");
        QTest::addColumn<Divider::Circuit>("expected");
        // The value of a load, a maximum or a power that is left out; the minimums, the tap
        // current and the tolerance are 0 when left out.
        const float none = Divider::Circuit::kNone;
        // The initializers follow the order load, tap current, total minimum and maximum, current
        // minimum and maximum, power, tolerance, worst case. Two values exchanged by mistake would
        // still compile.
        const auto row = [](const char* name, Typed typed, Divider::Circuit c, char separator = '.') {
            QTest::newRow(name) << typed << separator << c;
        };
        row("untouched", {}, Divider::Circuit{});
        row("ADC load", {"LoadEdit=10e3"}, {10e3f, 0, 0, none, 0, none, none, 0, false});
        row("pin sinks", {"TapCurrentEdit=20e-9"}, {none, 20e-9f, 0, none, 0, none, none, 0, false});
        row("pin sources, blanks around", {"TapCurrentEdit= -50e-9 "},
            {none, -50e-9f, 0, none, 0, none, none, 0, false});
        row("total window", {"TotalMinEdit=20e3", "TotalMaxEdit=200e3"},
            {none, 0, 20e3f, 200e3f, 0, none, none, 0, false});
        row("total minimum alone", {"TotalMinEdit=20e3"}, {none, 0, 20e3f, none, 0, none, none, 0, false});
        // Equal bounds are allowed; only a maximum below the minimum is refused.
        row("equal bounds", {"CurrentMinEdit=1e-3", "CurrentMaxEdit=1e-3"},
            {none, 0, 0, none, 1e-3f, 1e-3f, none, 0, false});
        row("current maximum alone", {"CurrentMaxEdit=1e-3"}, {none, 0, 0, none, 0, 1e-3f, none, 0, false});
        row("power", {"MaxPowerEdit=0.1"}, {none, 0, 0, none, 0, none, 0.1f, 0, false});
        row("tolerance as a ratio", {"VoltageTolEdit=0.01"}, {none, 0, 0, none, 0, none, none, 0.01f, false});
        row("tolerance in percent", {"VoltageTolEdit=1%"}, {none, 0, 0, none, 0, none, none, 0.01f, false});
        // Blanks are dropped around the number and the percent sign, then 2.5 / 100 gives 0.025.
        row("tolerance in percent, blanks", {"VoltageTolEdit= 2.5 % "},
            {none, 0, 0, none, 0, none, none, 0.025f, false});
        // The same Circuit as in the untouched row: a tolerance of 0% adds nothing.
        row("tolerance zero", {"VoltageTolEdit=0%"}, {none, 0, 0, none, 0, none, none, 0, false});
        row("worst case alone", {"WorstCaseCheck"}, {none, 0, 0, none, 0, none, none, 0, true});
        row("decimal comma",
            {"LoadEdit=4,7e3", "TapCurrentEdit=-1,5e-6", "TotalMinEdit=1,5e3", "TotalMaxEdit=2,5e6",
             "CurrentMinEdit=0,5e-3", "CurrentMaxEdit=2,5e-3", "MaxPowerEdit=0,125", "VoltageTolEdit=0,5%",
             "WorstCaseCheck"},
            {4.7e3f, -1.5e-6f, 1.5e3f, 2.5e6f, 0.5e-3f, 2.5e-3f, 0.125f, 0.005f, true}, ',');
    }

    void termsReachTheSearch() {
        QFETCH(Typed, typed);
        QFETCH(char, separator);
        QFETCH(Divider::Circuit, expected);
        Fresh(separator);
        QVERIFY(Type(typed));
        Click(form->gobtn);
        QCOMPARE(recorder.errors, QStringList());
        // A changed header shows that the search ran, without asking that the terms left it any
        // pair.
        QVERIFY(form->header->text() != kNoSearch);
        const Divider::Circuit& c = form->LastSearch().circuit;
        // Compared field by field, so that a failure names the term that went astray.
        QCOMPARE(c.load, expected.load);
        QCOMPARE(c.tapCurrent, expected.tapCurrent);
        QCOMPARE(c.totalMin, expected.totalMin);
        QCOMPARE(c.totalMax, expected.totalMax);
        QCOMPARE(c.currentMin, expected.currentMin);
        QCOMPARE(c.currentMax, expected.currentMax);
        QCOMPARE(c.maxPower, expected.maxPower);
        QCOMPARE(c.voltageTol, expected.voltageTol);
        QCOMPARE(c.worstCase, expected.worstCase);
        QCOMPARE(c.Bare(), expected.Bare());
        // The rest of the options as the AutoFit page sets them.
        QCOMPARE(form->LastSearch().separator, separator);
        QVERIFY(!form->LastSearch().ruFixed && !form->LastSearch().rlFixed);
    }

    // The page untouched, or visited, filled and emptied again, "go" lists exactly what a window
    // that never had the page lists, on every branch.
    void untouchedPageKeepsTheMemo() {
        const struct {
            // A pointer to member, because each branch runs in two windows, one after the other; a
            // plain widget pointer would not outlive the first.
            TRadioButton* TForm1::*variable;
            const char* top;
            const char* tap;
        } branches[] = {
            {&TForm1::umvar, "5.000", "1.275"}, {&TForm1::uhvar, "12", "3.3"}, {&TForm1::ulvar, "12", "5"}};
        for (const auto& b : branches) {
            // Runs on whatever window form holds when called. The voltages go in before the radio
            // clicks, as the handlers of uhvar and ulvar read a voltage box.
            const auto search = [&] {
                form->UHEdit->setText(QString::fromLatin1(b.top));
                form->UMEdit->setText(QString::fromLatin1(b.tap));
                ClickRadio(form->ErrorGroup->Item(2));  // 100 mV
                ClickRadio(form.get()->*b.variable);
                Click(form->gobtn);
                return form->header->text() + QLatin1Char('\n') + form->Memo1->toPlainText();
            };
            Fresh('.');
            const QString fresh = search();
            // More than three line breaks are asked for, so that the comparison below cannot hold
            // between two empty lists.
            QVERIFY(fresh.count(QLatin1Char('\n')) > 3);
            QVERIFY(form->LastSearch().circuit.Bare());

            Fresh('.');
            ShowPage(form->CircuitSheet);
            // Harsh terms, such as a total of 1 to 2 Ohm: one that survived the clearing would
            // show in the list or in Bare(). No "go" comes before the clearing, so they are never
            // searched with.
            QVERIFY(Type({"LoadEdit=1e3", "TapCurrentEdit=1e-6", "TotalMinEdit=1", "TotalMaxEdit=2",
                          "CurrentMinEdit=1", "CurrentMaxEdit=2", "MaxPowerEdit=1", "VoltageTolEdit=1%",
                          "WorstCaseCheck"}));
            for (QLineEdit* edit : form->CircuitSheet->findChildren<QLineEdit*>()) edit->clear();
            form->WorstCaseCheck->setChecked(false);
            // The controls that search() clicks are on this page, so it has to be on top again.
            ShowPage(form->AutoFit);
            QCOMPARE(search(), fresh);
            QVERIFY(form->LastSearch().circuit.Bare());
            QCOMPARE(TabText(), QStringLiteral("Circuit"));
            QCOMPARE(recorder.errors, QStringList());
        }
    }

    // The Tune page reads the page whenever it computes its voltage: a bad term there gives the box.
    void tunePageReadsTheTerms() {
        ShowPage(form->Tune);
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(25, 150));  // the lower resistor
        QCOMPARE(form->W.ParSel, Divider::Selection::Lower);
        // The bar goes one step up, one down under the bad load, and one up again. Counted from
        // the start it stands at 1, 0 and 1, so it ends where the first text was taken and the two
        // results can be compared.
        form->FineTune->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(recorder.errors, QStringList());
        const QString bare = form->tuneresult->text();
        QVERIFY(!bare.isEmpty());

        form->LoadEdit->setText(QStringLiteral("0"));
        form->FineTune->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(recorder.errors, QStringList{QStringLiteral("Circuit page, load: '0' must be above 0.")});
        form->LoadEdit->clear();
        form->FineTune->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // Still the one report from the bad load: with the box empty the step computes again.
        QCOMPARE(recorder.errors.size(), 1);
        QCOMPARE(form->tuneresult->text(), bare);
    }
};

QTEST_MAIN(CircuitPageTest)
#include "test_circuit_page.moc"
