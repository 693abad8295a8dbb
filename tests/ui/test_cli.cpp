// SPDX-License-Identifier: MIT
// vardin-cli against the window: the same inputs give the window's header and memo lines byte
// for byte, the same end state and the same faults, except for inputs the CLI refuses as usage
// (kCliOnly); and the memo's CSV is the CLI's CSV. The Combine page's memo is vardin-cli combine's
// text, its CSV the CLI's.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Vardin1.h"
#include "WindowFixture.h"

namespace {

// Result of one vardin-cli run. The code stays -1 when the program doesn't start, runs past the
// time limit or crashes. No case expects -1, so each of these fails the test that checks the code.
struct Cli {
    QByteArray out;
    QByteArray err;
    int code = -1;
};

// Runs the program to its end and collects both streams apart, since the tests compare them
// separately. The arguments go over as a list with no shell between, so texts like "1:10e6" or
// "-5" arrive as they are. After 60 seconds, or if the start fails, the empty default result comes
// back, and the QProcess destructor ends a process still running.
Cli RunCli(const QStringList& args) {
    QProcess p;
    // VARDIN_CLI must expand to a string literal, because QStringLiteral builds its data at
    // compile time.
    p.start(QStringLiteral(VARDIN_CLI), args);
    Cli r;
    if (!p.waitForFinished(60000)) return r;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // After a crash exitCode() holds nothing meaningful, so it is read only when the exit was
    // normal.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// One set of inputs, as the window's boxes hold them; empty texts keep the window's start state.
struct Inputs {
    const char* name;
    const char* solve;  // top, tap, bottom
    // The same number indexes kSeries in CliArgs, so the combo box and that table must keep one
    // order: 2 is E24 in both.
    int series;         // ReiheSel item
    const char* top;
    const char* tap;
    const char* bottom;
    const char* error;  // "else" text; empty: the start item "10 mV"
    const char* ruMin;
    const char* ruMax;
    // When filled, this wins over the range: CliArgs then passes the fixed value alone, while Go
    // still types the minimum and maximum into their boxes before it fixes the resistor.
    const char* ruFixed;  // empty: not fixed
    const char* rlMin;
    const char* rlMax;
    const char* rlFixed;
};

// Every branch, fixed resistors, odd bounds, a falling order, faults and the order check.
const Inputs kCases[] = {
    {"defaults", "tap", 2, "", "", "", "", "", "", "", "", "", ""},
    {"top E12", "top", 1, "12", "3.3", "0", "0.05", "10", "1e5", "", "100", "47000", ""},
    {"bottom E6 odd max", "bottom", 0, "12", "5", "1", "0.3", "1", "1e4", "", "2", "5000", ""},
    {"bottom, min a member above max", "bottom", 2, "10", "4", "0", "0.5", "1", "1e4", "", "4700", "100", ""},
    {"upper fixed", "tap", 2, "5", "1.275", "0", "0.01", "1", "10e6", "4700", "1", "10e6", ""},
    {"lower fixed, top", "top", 1, "15", "3.3", "0", "1", "1", "1e6", "", "1", "1e6", "1000"},
    {"both fixed", "tap", 2, "5", "2", "0", "1", "1", "10e6", "3300", "1", "10e6", "2200"},
    {"off-series min and max", "tap", 0, "9", "3", "0", "0.3", "5", "333", "", "7", "2000", ""},
    {"min above max: none within", "top", 2, "5", "2.5", "0", "1", "500", "20", "", "300", "10", ""},
    {"falling order", "tap", 2, "0", "2", "5", "0.02", "1", "1e4", "", "1", "1e4", ""},
    {"equal voltages", "bottom", 0, "3", "3", "3", "0.001", "1", "100", "", "1", "100", ""},
    {"zero upper min: line then fault", "tap", 2, "5", "4.99", "0", "0.1", "0", "1e3", "", "1", "10", ""},
    {"zero lower min, top: fault", "top", 2, "5", "1", "0", "0.1", "1", "1e3", "", "0", "10", ""},
    {"zero upper min, bottom: fault", "bottom", 1, "5", "1", "0", "0.1", "0", "1e3", "", "1", "10", ""},
    {"out of order", "tap", 2, "5", "6", "0", "0.01", "1", "1e3", "", "1", "1e3", ""},
    {"top overflows: lines then fault", "top", 2, "1e38", "1e37", "0", "1e38", "10", "100", "", "1", "10",
     "1"},
    // E48, E96 and E192: the members walk.
    {"E96 defaults", "tap", 4, "", "", "", "", "", "", "", "", "", ""},
    {"E192 tap", "tap", 5, "5", "1.8", "0", "0.0005", "100", "1e5", "", "100", "1e5", ""},
    {"E48 top", "top", 3, "12", "3.3", "0", "0.05", "10", "1e5", "", "100", "47000", ""},
    {"E96 bottom, odd bounds", "bottom", 4, "12", "5", "1", "0.05", "3", "1e4", "", "2", "5000", ""},
    {"E192 bottom, max a member", "bottom", 5, "10", "4", "0", "0.01", "1", "1e4", "", "100", "4990", ""},
    {"E48 upper fixed", "tap", 3, "5", "1.275", "0", "0.001", "1", "10e6", "4700", "1", "10e6", ""},
    {"E96 lower fixed, top", "top", 4, "15", "3.3", "0", "0.1", "1", "1e6", "", "1", "1e6", "1000"},
    {"E192 both fixed", "tap", 5, "5", "2", "0", "1", "1", "10e6", "3300", "2200", "10e6", "2200"},
    {"E96 off-series min and max", "tap", 4, "9", "3", "0", "0.03", "5", "333", "", "7", "2000", ""},
    {"E192 min above max", "top", 5, "5", "2.5", "0", "1", "500", "20", "", "300", "10", ""},
    {"E48 falling order", "tap", 3, "0", "2", "5", "0.02", "1", "1e4", "", "1", "1e4", ""},
    {"E96 out of order", "tap", 4, "5", "6", "0", "0.01", "1", "1e3", "", "1", "1e3", ""},
    {"E192 top overflows: lines then fault", "top", 5, "1e38", "1e37", "0", "1e38", "10", "100", "", "1",
     "10", "1"},
};

// Inputs the window searches (or faults on) that the CLI refuses before any search: exit 2.
struct CliOnly {
    // Must equal the name of a row in kCases letter for letter. A name that matches no row is
    // simply not found, and that row is then held to the full comparison with the window.
    const char* name;
    // The text after the "vardin-cli: " prefix and without the line end; the test adds both.
    const char* message;
};
// Where both ranges are reversed, as 500:20 above and 300:10 below in "min above max: none
// within", the message expected is the one for --lower.
const CliOnly kCliOnly[] = {
    {"bottom, min a member above max", "--lower: the minimum '4700' is above the maximum '100'"},
    {"min above max: none within", "--lower: the minimum '300' is above the maximum '10'"},
    {"zero upper min: line then fault", "--upper: '0': a resistor value or bound must be above 0"},
    {"zero lower min, top: fault", "--lower: '0': a resistor value or bound must be above 0"},
    {"zero upper min, bottom: fault", "--upper: '0': a resistor value or bound must be above 0"},
    {"E192 min above max", "--lower: the minimum '300' is above the maximum '10'"},
};

// Looks the case up by name and returns the refusal expected, or null when the CLI has to match
// the window. The QByteArray makes == compare the characters; two const char* would compare
// addresses.
const char* CliOnlyMessage(const Inputs& c) {
    for (const CliOnly& only : kCliOnly) {
        if (QByteArray(only.name) == c.name) return only.message;
    }
    return nullptr;
}

// Index into kCases, counted from 0: the row "top overflows: lines then fault". A row inserted
// before it moves it, and this number must follow.
constexpr int kFaultCase = 15;  // lines listed, then a fault in both

QString S(const char* text) { return QString::fromUtf8(text); }

// Builds the "divider" command line for a case. Empty texts leave their option out, so the CLI's
// own defaults have to agree with the window's start state: "defaults" becomes just --solve tap
// --series E24 --format text. "upper fixed" gives --upper 4700 and --lower 1:10e6; its upper range
// 1 to 10e6 isn't passed.
QStringList CliArgs(const Inputs& c, const char* format = "text") {
    static const char* const kSeries[] = {"E6", "E12", "E24", "E48", "E96", "E192"};
    QStringList a{QStringLiteral("divider")};
    auto add = [&](const char* option, const char* value) {
        if (*value) a << S(option) << S(value);
    };
    add("--solve", c.solve);
    add("--series", kSeries[c.series]);
    add("--top", c.top);
    add("--tap", c.tap);
    add("--bottom", c.bottom);
    add("--error", c.error);
    if (*c.ruFixed) {
        add("--upper", c.ruFixed);
    } else if (*c.ruMin) {
        // Only the minimum decides whether a range is passed, so a row with a minimum needs a
        // maximum too; otherwise the option would end in a bare colon.
        a << QStringLiteral("--upper") << S(c.ruMin) + ':' + S(c.ruMax);
    }
    if (*c.rlFixed) {
        add("--lower", c.rlFixed);
    } else if (*c.rlMin) {
        a << QStringLiteral("--lower") << S(c.rlMin) + ':' + S(c.rlMax);
    }
    a << QStringLiteral("--format") << S(format);
    return a;
}

// The Circuit page's terms, as vardin-cli's options take them; the bounds "MIN:MAX" or empty.
struct Terms {
    const char* load;
    const char* tapCurrent;
    const char* total;
    const char* current;
    const char* maxPower;
    const char* voltageTol;
    bool worstCase;
};
struct CircuitInputs {
    Inputs inputs;
    Terms terms;
};

// Each term alone, a regulator's feedback pin sinking and sourcing, a negative bottom, every
// branch and all of them at once.
const CircuitInputs kCircuitCases[] = {
    {{"ADC load", "tap", 2, "", "", "", "", "", "", "", "", "", ""}, {"100e3", "", "", "", "", "", false}},
    {{"feedback pin sinks", "top", 3, "3.3", "0.8", "0", "0.01", "1e3", "1e6", "", "1e3", "1e6", ""},
     {"", "20e-9", "20e3:200e3", "", "", "", false}},
    {{"feedback pin sources", "top", 3, "3.3", "0.8", "0", "0.01", "1e3", "1e6", "", "1e3", "1e6", ""},
     {"", "-50e-9", "", "", "", "", false}},
    {{"negative bottom, loaded", "tap", 1, "5", "1", "-5", "0.05", "100", "1e5", "", "100", "1e5", ""},
     {"47e3", "", "", "", "", "", false}},
    {{"current bounds", "tap", 2, "", "", "", "", "", "", "", "", "", ""},
     {"", "", "", "100e-6:1e-3", "", "", false}},
    {{"power bound, top", "top", 1, "12", "3.3", "0", "0.05", "10", "1e5", "", "100", "47000", ""},
     {"", "", "", "", "0.01", "", false}},
    {{"voltage tolerance", "tap", 2, "", "", "", "", "", "", "", "", "", ""},
     {"", "", "", "", "", "1%", false}},
    {{"worst case, bottom", "bottom", 4, "12", "5", "1", "0.05", "3", "1e4", "", "2", "5000", ""},
     {"", "", "", "", "", "0.005", true}},
    {{"every term", "tap", 5, "5", "1.8", "0", "0.01", "100", "1e5", "", "100", "1e5", ""},
     {"1e6", "1e-6", "1e3:1e5", "10e-6:10e-3", "0.05", "0.1%", true}},
};

// Puts the terms after the divider options, so they follow --format; the CLI has to accept options
// in any order. A negative value such as "-50e-9" is an argument of its own starting with a minus,
// and must be read as the value of --tap-current, not as another option.
QStringList CircuitCliArgs(const CircuitInputs& c) {
    QStringList a = CliArgs(c.inputs);
    auto add = [&](const char* option, const char* value) {
        if (*value) a << S(option) << S(value);
    };
    add("--load", c.terms.load);
    add("--tap-current", c.terms.tapCurrent);
    add("--total", c.terms.total);
    add("--current", c.terms.current);
    add("--max-power", c.terms.maxPower);
    add("--voltage-tolerance", c.terms.voltageTol);
    if (c.terms.worstCase) a << QStringLiteral("--worst-case");
    return a;
}

// The Combine page's inputs: the target as the window and as the CLI take it, the PartsSel and
// TopologySel items, the error and the ReiheSel item; only --target given takes the CLI's defaults.
struct CombineInputs {
    const char* name;
    const char* target;
    // Differs from the window's target only in the first row, where the CLI gets "4.99k" and the
    // window "4990": both must mean the same value and print the same header.
    const char* cliTarget;
    // Item number, not a count: item 0 stands for two parts and item 1 for three, hence the + 2 in
    // CombineCliArgs.
    int parts;
    int topology;
    const char* error;
    int series;
    // When true the other fields still go into the window but not to the CLI. They must then equal
    // the CLI's defaults, or the texts differ: here two parts, any topology, 0.1% and E24.
    bool onlyTarget;
};
const CombineInputs kCombineCases[] = {
    {"the defaults: 4.99 k, two E24", "4990", "4.99k", 0, 0, "0.1%", 2, true},
    {"a member alone, no error", "4700", "4700", 0, 0, "0", 2, false},
    {"three E12, 0.5 %", "1370", "1370", 1, 0, "0.5%", 1, false},
    {"series of three E6, a ratio", "9e3", "9e3", 1, 1, "0.002", 0, false},
    {"parallel E96", "3.3", "3.3", 0, 2, "1%", 4, false},
    {"mixed E48", "12345", "12345", 1, 3, "0.05%", 3, false},
    {"parallel E192 below the range", "0.5", "0.5", 0, 2, "0.001", 5, false},
    {"none within: above the range", "1e8", "1e8", 1, 0, "1%", 2, false},
};

// Builds the "combine" command line. The row "three E12, 0.5 %" gives --target 1370 --series E12
// --parts 3 --topology any --error 0.5%, then the format. Both tables are in the order of the
// window's combo box items.
QStringList CombineCliArgs(const CombineInputs& c, const char* format) {
    static const char* const kSeries[] = {"E6", "E12", "E24", "E48", "E96", "E192"};
    static const char* const kTopologies[] = {"any", "series", "parallel", "mixed"};
    QStringList a{QStringLiteral("combine"), QStringLiteral("--target"), S(c.cliTarget)};
    if (!c.onlyTarget) {
        a << QStringLiteral("--series") << S(kSeries[c.series]) << QStringLiteral("--parts")
          << QString::number(c.parts + 2) << QStringLiteral("--topology") << S(kTopologies[c.topology])
          << QStringLiteral("--error") << S(c.error);
    }
    a << QStringLiteral("--format") << S(format);
    return a;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and its partner then runs once per row, so helpers must stay outside the slots section.
class CliTest : public WindowFixture {
    Q_OBJECT

private:
    // An empty text leaves the box alone; it can't clear one. On a window already used, whatever
    // an earlier case typed there stays.
    static void Set(QLineEdit* edit, const char* text) {
        if (*text) edit->setText(S(text));
    }

    // The inputs typed into the window and "go" clicked.
    void Go(const Inputs& c) {
        Set(form->UHEdit, c.top);
        Set(form->UMEdit, c.tap);
        Set(form->ULEdit, c.bottom);
        if (S(c.solve) == QLatin1String("tap")) ClickRadio(form->umvar);
        if (S(c.solve) == QLatin1String("top")) ClickRadio(form->uhvar);
        if (S(c.solve) == QLatin1String("bottom")) ClickRadio(form->ulvar);
        form->ReiheSel->setCurrentIndex(c.series);
        // setCurrentIndex doesn't emit activated(), the signal for a user's own choice, so the
        // handler is called directly.
        form->ReiheSelChange();
        if (*c.error) {
            form->ErrorEdit->setText(S(c.error));
            // Item 5 is the "else" choice that takes its value from ErrorEdit. Cases with no error
            // text leave the group at its start item.
            ClickRadio(form->ErrorGroup->Item(5));
        }
        Set(form->rumin, c.ruMin);
        Set(form->rumax, c.ruMax);
        Set(form->rlmin, c.rlMin);
        Set(form->rlmax, c.rlMax);
        if (*c.ruFixed) {
            ClickRadio(form->rufix);
            form->ruedit->setText(S(c.ruFixed));
        }
        if (*c.rlFixed) {
            ClickRadio(form->rlfix);
            form->rledit->setText(S(c.rlFixed));
        }
        Click(form->gobtn);
    }

    // The Circuit page's terms typed, then the inputs and "go".
    void Go(const CircuitInputs& c) {
        const Terms& t = c.terms;
        // Splits "20e3:200e3" into 20e3 and 200e3. An empty text splits into one empty part, not
        // two, so the boxes stay untouched.
        const auto bounds = [](const char* text, QLineEdit* min, QLineEdit* max) {
            const QStringList parts = S(text).split(QLatin1Char(':'));
            if (parts.size() != 2) return;
            min->setText(parts[0]);
            max->setText(parts[1]);
        };
        Set(form->LoadEdit, t.load);
        Set(form->TapCurrentEdit, t.tapCurrent);
        bounds(t.total, form->TotalMinEdit, form->TotalMaxEdit);
        bounds(t.current, form->CurrentMinEdit, form->CurrentMaxEdit);
        Set(form->MaxPowerEdit, t.maxPower);
        Set(form->VoltageTolEdit, t.voltageTol);
        form->WorstCaseCheck->setChecked(t.worstCase);
        // Comes last because it ends with the click on "go"; terms typed after it would miss the
        // search.
        Go(c.inputs);
    }

    // Rebuilds what the CLI prints: the header line, then the memo lines, each ended by a newline.
    // An empty memo adds nothing, not even an empty line. The bytes are Latin-1, so that is the
    // encoding the CLI's text output is held to.
    QByteArray WindowText() const {
        QString text = form->header->text() + '\n';
        const QString memo = form->Memo1->toPlainText();
        if (!memo.isEmpty()) text += memo + '\n';
        return text.toLatin1();
    }

private slots:
    void textIsTheWindows_data() {
        QTest::addColumn<int>("index");
        // The row carries only the index; the test fetches the case from the array itself, so
        // Inputs needs no registration as a metatype.
        for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) QTest::newRow(kCases[i].name) << i;
    }
    void textIsTheWindows() {
        QFETCH(int, index);
        const Inputs& c = kCases[index];
        Go(c);
        const Cli cli = RunCli(CliArgs(c));
        // Number of pairs listed: all newlines less the header's. A header and two pairs have
        // three newlines, which gives 2.
        const int lines = static_cast<int>(WindowText().count('\n')) - 1;
        // For these inputs only the refusal is checked, with nothing on standard output. What the
        // window did with them isn't compared, and the branch must return before the comparison of
        // the texts.
        if (const char* message = CliOnlyMessage(c)) {
            QCOMPARE(cli.out, QByteArray());
            QCOMPARE(cli.err, QByteArray("vardin-cli: ") + message + '\n');
            QCOMPARE(cli.code, 2);
            return;
        }
        if (!recorder.confirms.isEmpty()) {
            // The order check: nothing listed, usage exit.
            QCOMPARE(recorder.confirms, QStringList{QStringLiteral("Confirm|Voltages out of range")});
            QCOMPARE(cli.out, QByteArray());
            // The tap given named, and the window's message, in lower case, at the end.
            QVERIFY2(cli.err.startsWith(QByteArray("vardin-cli: --tap: the tap '") + c.tap + "' is "),
                     cli.err.constData());
            QVERIFY2(cli.err.endsWith(": voltages out of range\n"), cli.err.constData());
            QCOMPARE(cli.code, 2);
            return;
        }
        // Stands before the split into fault and success, so the lines listed before a fault have
        // to match too.
        QCOMPARE(cli.out, WindowText());
        if (!recorder.errors.isEmpty()) {
            // A fault: the lines so far, the window's message.
            QCOMPARE(recorder.errors.size(), 1);
            QString message = recorder.errors.first();
            // The window's message may end in a full stop, the CLI's doesn't, so one is dropped
            // before comparing.
            if (message.endsWith('.')) message.chop(1);
            QCOMPARE(QString::fromUtf8(cli.err), QStringLiteral("vardin-cli: ") + message + '\n');
            QCOMPARE(cli.code, 3);
        } else {
            // The exit codes this test expects are 0 for pairs found, 1 for none within the error,
            // 2 for usage and 3 for a fault during the search.
            QCOMPARE(cli.code, lines > 0 ? 0 : 1);
            if (lines == 0) QVERIFY(cli.err.startsWith("vardin-cli: no pair within the error"));
        }
    }

    // The window's memo with the Circuit page filled is vardin-cli's text for the same terms.
    void circuitTextIsTheWindows_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(std::size(kCircuitCases)); ++i)
            QTest::newRow(kCircuitCases[i].inputs.name) << i;
    }
    void circuitTextIsTheWindows() {
        QFETCH(int, index);
        const CircuitInputs& c = kCircuitCases[index];
        Go(c);
        // Every circuit case must search without a fault or a question, so the usage and fault
        // branches of the divider test aren't needed here.
        QCOMPARE(recorder.errors, QStringList());
        QCOMPARE(recorder.confirms, QStringList());
        // The texts would also agree if both programs dropped the terms, so this looks at the
        // circuit of the window's last search itself.
        QVERIFY(!form->LastSearch().circuit.Bare());
        const Cli cli = RunCli(CircuitCliArgs(c));
        QCOMPARE(cli.out, WindowText());
        const int lines = static_cast<int>(WindowText().count('\n')) - 1;
        QCOMPARE(cli.code, lines > 0 ? 0 : 1);
    }

    // The Combine page's memo is vardin-cli combine's text for the same settings (the CLI's
    // defaults the page's start state), its CSV the CLI's CSV; none within the error: the header
    // alone from the CLI, exit 1.
    void combineTextIsTheWindows_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(std::size(kCombineCases)); ++i)
            QTest::newRow(kCombineCases[i].name) << i;
    }
    void combineTextIsTheWindows() {
        QFETCH(int, index);
        const CombineInputs& c = kCombineCases[index];
        // The Combine page has no series box of its own in this test: it uses the same ReiheSel as
        // the divider.
        form->ReiheSel->setCurrentIndex(c.series);
        form->ReiheSelChange();
        ShowPage(form->CombineSheet);
        form->TargetEdit->setText(S(c.target));
        form->PartsSel->setCurrentIndex(c.parts);
        form->TopologySel->setCurrentIndex(c.topology);
        form->CombineErrorEdit->setText(S(c.error));
        Click(form->CombineBtn);
        QCOMPARE(recorder.errors, QStringList());
        // The first entry is the header. Splitting an empty memo still gives one entry, so first()
        // is valid, but memo[1] needs the size check below.
        const QStringList memo = form->CombineMemo->toPlainText().split(QLatin1Char('\n'));

        const Cli text = RunCli(CombineCliArgs(c, "text"));
        const Cli csv = RunCli(CombineCliArgs(c, "csv"));
        // The window puts this notice in the memo as a second line, while the CLI's standard
        // output has the header only. The two CSV outputs must still be equal, and both runs end
        // with 1.
        if (memo.size() > 1 && memo[1].startsWith(QLatin1String("none within the error"))) {
            QCOMPARE(text.out, (memo.first() + QLatin1Char('\n')).toLatin1());
            QCOMPARE(text.code, 1);
            QCOMPARE(csv.out, form->CombineCsv());
            QCOMPARE(csv.code, 1);
            return;
        }
        QVERIFY(memo.size() > 1);
        QCOMPARE(text.out, (memo.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1());
        QCOMPARE(text.code, 0);
        QCOMPARE(csv.out, form->CombineCsv());
        QCOMPARE(csv.code, 0);
    }

    // The memo's CSV: the CLI's, enabled while the memo shows the last search unchanged.
    void memoCsvIsTheClis() {
        const Inputs& c = kCases[1];
        // Returns whether copy and save are enabled, in that order, from a menu created afresh on
        // each call so that the answer is current. An action that isn't found counts as disabled.
        auto actions = [&] {
            std::unique_ptr<QMenu> menu(form->Memo1Pairs->CreateMenu());
            auto* copy = menu->findChild<QAction*>(QStringLiteral("copyCsv"));
            auto* save = menu->findChild<QAction*>(QStringLiteral("saveCsv"));
            return std::make_pair(copy && copy->isEnabled(), save && save->isEnabled());
        };
        {
            // Checks the labels on their own, because the lambda finds the actions by object name
            // and would report a missing one as merely disabled.
            std::unique_ptr<QMenu> menu(form->Memo1Pairs->CreateMenu());
            QStringList texts;
            for (QAction* a : menu->actions()) texts << a->text();
            QVERIFY(texts.contains(QStringLiteral("Copy as CSV")));
            QVERIFY(texts.contains(QStringLiteral("Save as CSV\u2026")));
        }
        QCOMPARE(actions(), std::make_pair(false, false));
        Go(c);
        QCOMPARE(recorder.errors, QStringList());
        QCOMPARE(form->Memo1->toPlainText().count(QLatin1Char('\n')), 1);  // two lines
        QCOMPARE(actions(), std::make_pair(true, true));

        const Cli cli = RunCli(CliArgs(c, "csv"));
        QCOMPARE(cli.code, 0);
        std::unique_ptr<QMenu> menu(form->Memo1Pairs->CreateMenu());
        menu->findChild<QAction*>(QStringLiteral("copyCsv"))->trigger();
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), cli.out);
        // Declared before the file, so the file is closed before the directory is removed with its
        // contents.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pairs.csv"));
        form->Memo1Pairs->SaveAsCsv(path);
        QFile file(path);
        // Opened without the Text flag, so line ends are compared as written.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), cli.out);
        QVERIFY(recorder.errors.isEmpty());

        // Any change to the memo, a double click clearing it, or a search stopped by the order
        // check withdraws the CSV.
        QTest::keyClick(form->Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(form->Memo1, QStringLiteral("x"));
        QCOMPARE(actions(), std::make_pair(false, false));
        Click(form->gobtn);
        QCOMPARE(actions(), std::make_pair(true, true));
        // Sent to the viewport, the child widget that receives mouse events in a Qt scroll area.
        QTest::mouseDClick(form->Memo1->viewport(), Qt::LeftButton);
        QCOMPARE(actions(), std::make_pair(false, false));
        // Brings the CSV back first, so that the next search has something to withdraw. The tap of
        // 20 then lies above the top of 12 and fails the order check.
        Click(form->gobtn);
        form->UMEdit->setText(QStringLiteral("20"));
        Click(form->gobtn);
        QCOMPARE(actions(), std::make_pair(false, false));

        // A fault keeps the lines listed before it, and their CSV.
        Go(kCases[kFaultCase]);
        // The recorder was empty of errors further up, so the single entry is this fault.
        QCOMPARE(recorder.errors.size(), 1);
        QCOMPARE(actions(), std::make_pair(true, true));
        const Cli faulted = RunCli(CliArgs(kCases[kFaultCase], "csv"));
        QCOMPARE(faulted.code, 3);
        QCOMPARE(form->Memo1Pairs->Csv().toUtf8(), faulted.out);
    }

    // A search of a table series: its CSV too is the CLI's.
    void memoCsvOfTableSeries() {
        // Finds the case by name, not position; if it is renamed, the loop runs out and the test
        // fails instead of passing with nothing checked.
        for (const Inputs& c : kCases) {
            if (QByteArray(c.name) != "E96 off-series min and max") continue;
            Go(c);
            QCOMPARE(recorder.errors, QStringList());
            const Cli cli = RunCli(CliArgs(c, "csv"));
            QCOMPARE(cli.code, 0);
            QVERIFY(cli.out.count('\n') > 2);
            QCOMPARE(form->Memo1Pairs->Csv().toUtf8(), cli.out);
            return;
        }
        QFAIL("case missing");
    }

    // Under a decimal comma fields are separated by ';' and numbers use ','.
    void memoCsvUnderDecimalComma() {
        // The window is replaced, so it has to be shown and exposed again before the clicks in Go.
        NewWindow(',');
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // A copy of the case with only the tap and the error rewritten, the two texts that contain
        // a decimal point. The CLI gets the original with points, as its own format doesn't
        // change.
        Inputs c = kCases[1];
        c.tap = "3,3";
        c.error = "0,05";
        Go(c);
        QCOMPARE(recorder.errors.join(QString()), QString());
        const QString csv = form->Memo1Pairs->Csv();
        const Cli cli = RunCli(CliArgs(kCases[1], "csv"));
        QString expected = QString::fromUtf8(cli.out);
        // The order matters: "1.5,20" becomes "1.5;20" and then "1,5;20". Replacing the points
        // first would give "1,5,20" and then "1;5;20", splitting the number. It works as long as
        // commas in the CLI's CSV only separate fields and points only mark decimals.
        expected.replace(',', ';').replace('.', ',');
        QCOMPARE(csv, expected);
        // The memo has two pairs for this case, so more than two newlines means the CSV has at
        // least one line besides them.
        QVERIFY(csv.count('\n') > 2);
    }
};

// Supplies main() with the application object and runs the slots. The moc include after it is
// needed because a class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(CliTest)
#include "test_cli.moc"
