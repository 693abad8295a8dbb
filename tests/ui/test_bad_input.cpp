// SPDX-License-Identifier: MIT
// Bad input typed into every text box a handler reads: each row names the one report the
// handler ends with (or none), and the window must go on working afterwards.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "Vardin1.h"
#include "WindowFixture.h"

namespace {

// What a text gives under one decimal separator.
enum class Kind { Malformed, Overflow, Valid };

// One text with its expected fate under each separator; label goes into the row names, so it must
// be unique within Inputs().
struct Input {
    const char* label;
    QString text;
    Kind dot;    // under '.'
    Kind comma;  // under ','
};

// 1e39 and -4e38 can be read but exceed the largest float, about 3.4e38, so they count as
// Overflow; 1e5000 is beyond extended precision as well and counts as Malformed. -1e-5000 shrinks
// to -0 and is Valid, which goReadsEveryBox_data() relies on for its negative zero.
QList<Input> Inputs() {
    return {
        {"empty", QString(), Kind::Malformed, Kind::Malformed},
        {"blanks", QStringLiteral("   "), Kind::Malformed, Kind::Malformed},
        {"comma", QStringLiteral("1,5"), Kind::Malformed, Kind::Valid},
        {"point", QStringLiteral("1.5"), Kind::Valid, Kind::Malformed},
        {"huge", QStringLiteral("1e5000"), Kind::Malformed, Kind::Malformed},
        {"underflow", QStringLiteral("-1e-5000"), Kind::Valid, Kind::Valid},
        {"nan", QStringLiteral("nan"), Kind::Malformed, Kind::Malformed},
        {"inf", QStringLiteral("inf"), Kind::Malformed, Kind::Malformed},
        {"hex", QStringLiteral("0x10"), Kind::Malformed, Kind::Malformed},
        {"two points", QStringLiteral("1.2.3"), Kind::Malformed, Kind::Malformed},
        {"two commas", QStringLiteral("1,2,3"), Kind::Malformed, Kind::Malformed},
        {"long digits", QString(10000, QLatin1Char('7')), Kind::Malformed, Kind::Malformed},
        {"long letters", QString(10000, QLatin1Char('x')), Kind::Malformed, Kind::Malformed},
        {"beyond float", QStringLiteral("1e39"), Kind::Overflow, Kind::Overflow},
        {"beyond float, negative", QStringLiteral("-4e38"), Kind::Overflow, Kind::Overflow},
    };
}

// The text is quoted whole, even at 10000 characters, and the leading apostrophe is what
// goReadsEveryBox() recognizes this report by.
QString Malformed(const QString& text) {
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value.");
}

const QString kDivZero = QStringLiteral("Floating point division by zero.");
// Stands for one confirmation box in Reports(), whatever the box said.
const QString kConfirm = QStringLiteral("confirm");

}  // namespace

// Each row builds its own window under the row's separator, sets one box, raises the handler and
// compares Reports() with the expected list. Except in settingsHandlers(), the box is then mended
// and the handler raised again, so a report that left the window stuck would show.
class BadInputTest : public WindowFixture {
    Q_OBJECT

public:
    // init() then only clears the recorder; every test function must call Fresh() before it
    // touches form.
    BadInputTest() : WindowFixture(Start::NoWindow) {}

private:
    // A new window, whose start voltages the window writes with the separator.
    void Fresh(char separator) { NewWindow(separator); }
    // Errors come first and confirmations after them, so the order between the two kinds is lost;
    // the comparison with a list of one still catches a second report of either kind.
    QStringList Reports() const {
        QStringList all = recorder.errors;
        for (int i = 0; i < recorder.confirms.size(); ++i) all << kConfirm;
        return all;
    }
    int MemoLines() const { return int(WindowFixture::MemoLines().size()); }

private slots:
    // "go" reads the voltages, the bounds, the fixed values in use and the "else" error.
    void goReadsEveryBox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("expected");  // the one report, or empty

        const char* boxes[] = {"UHEdit", "UMEdit", "ULEdit", "rlmin",  "rlmax",
                               "rumin",  "rumax",  "ruedit", "rledit", "ErrorEdit"};
        // Valid texts still end some searches: 1.5 as the bottom voltage breaks the order,
        // -0 as a top voltage too, and a minimum of -0 cannot be stepped.
        const auto validOutcome = [](const QString& box, bool negativeZero) -> QString {
            // The defaults are 5 V on top, 1.275 V at the tap and 0 V at the bottom. A bottom of
            // 1.5 lies above the tap and asks for confirmation; -0 equals the default 0 and
            // passes.
            if (box == QLatin1String("ULEdit")) return negativeZero ? QString() : kConfirm;
            // The reverse for the top: 1.5 is still above 1.275, while -0 is below it.
            if (box == QLatin1String("UHEdit")) return negativeZero ? kConfirm : QString();
            // Stepping starts from the two minimums; -0 as a maximum or as a fixed resistor gives
            // no report.
            if (negativeZero && (box == QLatin1String("rumin") || box == QLatin1String("rlmin")))
                return kDivZero;
            return QString();
        };
        // Two separators, 15 texts and 10 boxes make 300 rows, before the resistor rows below.
        for (char separator : {'.', ','}) {
            for (const Input& in : Inputs()) {
                const Kind kind = separator == '.' ? in.dot : in.comma;
                // Of the Valid texts only -1e-5000 starts with a minus, so the sign is enough to
                // tell validOutcome() of the negative zero; -4e38 goes to the overflow branch.
                for (const char* box : boxes) {
                    QString expected;
                    if (kind == Kind::Malformed)
                        expected = Malformed(in.text);
                    else if (kind == Kind::Overflow)
                        expected = QStringLiteral("Floating point overflow.");
                    else
                        expected =
                            validOutcome(QString::fromLatin1(box), in.text.startsWith(QLatin1Char('-')));
                    QTest::addRow("%s %s '%c'", box, in.label, separator)
                        << QString::fromLatin1(box) << in.text << separator << expected;
                }
            }
        }
        // Resistors of zero or below.
        const struct {
            const char* box;
            const char* text;
            QString expected;
        } resistors[] = {
            {"rumin", "0", kDivZero},   // the first pair is fine, stepping 0 is not
            {"rumin", "-1", kDivZero},  // Ru + Rl = 0
            {"rlmin", "0", kDivZero},   {"rlmin", "-1", kDivZero},
            {"ruedit", "0", QString()},  // a fixed 0 is never stepped
            {"ruedit", "-1", kDivZero}, {"rledit", "0", QString()},
            {"rledit", "-1", kDivZero}, {"rumax", "0", QString()},
            {"rlmax", "-1", QString()},
        };
        for (const auto& r : resistors) {
            QTest::addRow("%s %s", r.box, r.text)
                << QString::fromLatin1(r.box) << QString::fromLatin1(r.text) << '.' << r.expected;
        }
    }

    void goReadsEveryBox() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(char, separator);
        QFETCH(QString, expected);
        Fresh(separator);
        auto* edit = form->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        const QString before = edit->text();
        // ruedit and rledit are read only while their resistor is fixed, and ErrorEdit only with
        // the group's item 5 chosen, so the box is put in use first. The old text is still in it
        // then, and the check after these clicks keeps their handlers' reports apart from those of
        // "go".
        if (box == QLatin1String("ruedit")) Click(form->rufix);
        if (box == QLatin1String("rledit")) Click(form->rlfix);
        if (box == QLatin1String("ErrorEdit")) Click(form->ErrorGroup->Item(5));
        QVERIFY(recorder.errors.isEmpty());
        edit->setText(text);

        Click(form->gobtn);
        QCOMPARE(Reports(), expected.isEmpty() ? QStringList() : QStringList{expected});
        // A malformed text must stop "go" before the search starts, which the untouched header and
        // empty memo show. An overflow or a division by zero is not held to that: with rumin at 0
        // the first pair is computed before the step fails.
        if (expected.startsWith(QLatin1Char('\''))) {
            QCOMPARE(form->header->text(), QStringLiteral("click go to calculate the values"));
            QCOMPARE(MemoLines(), 0);
        }

        // Mended, the next search works.
        edit->setText(before);
        // The good text is back before these clicks, as their handlers may read the box. A second
        // click on rufix or rlfix releases the resistor again.
        if (box == QLatin1String("ErrorEdit")) Click(form->ErrorGroup->Item(3));
        if (box == QLatin1String("ruedit")) Click(form->rufix);
        if (box == QLatin1String("rledit")) Click(form->rlfix);
        recorder.errors.clear();
        recorder.confirms.clear();
        Click(form->gobtn);
        QCOMPARE(Reports(), QStringList());
        // One count for every row: the mended window must list the same number of lines whichever
        // box was bad.
        QCOMPARE(MemoLines(), 37);
    }

    // The variable-voltage buttons and the "else" item read one box each.
    void settingsHandlers_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const struct {
            const char* box;
            const char* button;
        } pairs[] = {{"UHEdit", "uhvar"}, {"ULEdit", "ulvar"}, {"ErrorEdit", "else"}};
        for (const auto& p : pairs) {
            for (const Input& in : Inputs()) {
                QString expected;
                if (in.dot == Kind::Malformed) expected = Malformed(in.text);
                if (in.dot == Kind::Overflow) expected = QStringLiteral("Floating point overflow.");
                QTest::addRow("%s %s", p.box, in.label)
                    << QString::fromLatin1(p.box) << QString::fromLatin1(p.button) << in.text << expected;
            }
        }
    }

    void settingsHandlers() {
        QFETCH(QString, box);
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Fresh('.');
        // The text goes in before the click, because the click's handler is what reads it.
        form->findChild<QLineEdit*>(box)->setText(text);
        const float maxErr = form->W.MaxErr;
        if (button == QLatin1String("else")) {
            Click(form->ErrorGroup->Item(5));
            QCOMPARE(form->ErrorGroup->ItemIndex(), 5);
            // A report must leave the allowed error at its old value, though item 5 stays chosen.
            if (!expected.isEmpty()) QCOMPARE(form->W.MaxErr, maxErr);
        } else {
            auto* radio = form->findChild<TRadioButton*>(button);
            Click(radio);
            // The choice itself stands even when the handler reports: the clicked radio is on and
            // umvar is off.
            QVERIFY(radio->isChecked());
            QVERIFY(!form->umvar->isChecked());
        }
        QCOMPARE(Reports(), expected.isEmpty() ? QStringList() : QStringList{expected});
        // A valid text ends here, since "go" may still ask for confirmation with it, as with 1.5
        // in ULEdit.
        if (expected.isEmpty()) return;
        recorder.errors.clear();
        Click(form->gobtn);  // "go" reads the box again: the same report once more
        QCOMPARE(recorder.errors, QStringList{expected});
    }

    // The Tune page reads its resistor boxes on the switch, all five boxes when the track bar moves.
    void tunePage_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("onSwitch");  // read by the page switch, or only by the track bar
        QTest::addColumn<QString>("expected");
        for (const Input& in : Inputs()) {
            QString expected;
            if (in.dot == Kind::Malformed) expected = Malformed(in.text);
            if (in.dot == Kind::Overflow) expected = QStringLiteral("Floating point overflow.");
            for (const char* box : {"truedit", "trledit"}) {
                QTest::addRow("%s %s", box, in.label)
                    << QString::fromLatin1(box) << in.text << true << expected;
            }
            for (const char* box : {"tuhedit", "tumedit", "tuledit"}) {
                QTest::addRow("%s %s", box, in.label)
                    << QString::fromLatin1(box) << in.text << false << expected;
            }
        }
    }

    void tunePage() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, onSwitch);
        QFETCH(QString, expected);
        Fresh('.');
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* edit = form->findChild<QLineEdit*>(box);
        if (onSwitch) {
            edit->setText(text);
            form->PageControl1->setCurrentWidget(form->Tune);  // raises the change handler
            QCOMPARE(Reports(), expected.isEmpty() ? QStringList() : QStringList{expected});
            QCOMPARE(form->Image1->toolTip(), QStringLiteral("Select which resistor to parallel"));
            // Mended, the next switch fills the page.
            edit->setText(QStringLiteral("1000"));
            // Choosing the page already shown raises no change, so the switch goes by way of
            // AutoFit. The bad text then goes back in for the track bar, after the errors are
            // cleared.
            form->PageControl1->setCurrentWidget(form->AutoFit);
            form->PageControl1->setCurrentWidget(form->Tune);
            recorder.errors.clear();
            edit->setText(text);
        } else {
            form->PageControl1->setCurrentWidget(form->Tune);
            QVERIFY(recorder.errors.isEmpty());
            // The switch does not read these boxes, so the text goes in after it and its report
            // can come only from the track bar.
            edit->setText(text);
        }
        // The track bar reads all five boxes.
        const QString resultBefore = form->tuneresult->text();
        form->FineTune->setFocus();
        // One key step changes the track bar's value, and that change runs the handler; a bar
        // already at its upper end would not move and nothing would be read.
        QTest::keyClick(form->FineTune, Qt::Key_Up);
        QCOMPARE(Reports(), expected.isEmpty() ? QStringList() : QStringList{expected});
        if (!expected.isEmpty()) QCOMPARE(form->tuneresult->text(), resultBefore);

        // Mended, the track bar works again.
        edit->setText(QStringLiteral("1000"));
        recorder.errors.clear();
        QTest::keyClick(form->FineTune, Qt::Key_Up);
        QCOMPARE(Reports(), QStringList());
        QCOMPARE(form->tuneresult->text(), QStringLiteral("0.000000"));
    }

    // A fixed resistor of zero read by a click on the schematic builds the ladder from 0.
    void schematicWithZeroResistor() {
        Fresh('.');
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Click(form->rufix);
        form->ruedit->setText(QStringLiteral("0"));
        form->PageControl1->setCurrentWidget(form->Tune);
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(25, 50));
        QCOMPARE(Reports(), QStringList{kDivZero});
        // The selection and ParLow are already set when the division fails, so the report leaves
        // Upper selected with a ladder starting at 0. The steps below depend on this state.
        QCOMPARE(form->W.ParSel, Divider::Selection::Upper);
        QCOMPARE(form->W.ParLow, 0.0f);

        form->ruedit->setText(QStringLiteral("abc"));
        recorder.errors.clear();
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(25, 50));
        QCOMPARE(Reports(), QStringList{Malformed(QStringLiteral("abc"))});
        QCOMPARE(form->W.ParSel, Divider::Selection::Upper);  // stopped before the toggle

        // Deselecting builds the ladder from the ParLow of 0 again; selecting with 2200 mends it.
        form->ruedit->setText(QStringLiteral("2200"));
        recorder.errors.clear();
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(25, 50));
        QCOMPARE(Reports(), QStringList{kDivZero});
        QCOMPARE(form->W.ParSel, Divider::Selection::None);
        recorder.errors.clear();
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(25, 50));
        QCOMPARE(Reports(), QStringList());
        QCOMPARE(form->W.ParSel, Divider::Selection::Upper);
        // The ladder starts at ten times the resistor: 10 * 2200 = 22000.
        QCOMPARE(form->W.ParLow, 22000.0f);
    }
};

// A Q_OBJECT class in a .cpp file needs its generated .moc included after the class.
QTEST_MAIN(BadInputTest)
#include "test_bad_input.moc"
