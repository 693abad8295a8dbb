// SPDX-License-Identifier: MIT
#include "Vardin1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <string>

#include "AccessibleNames.h"
#include "AppSetup.h"
#include "BusyCursor.h"
#include "Contact.h"
#include "Convert.h"
#include "DesktopUrl.h"
#include "Extended.h"
#include "FormBuilder.h"
#include "MessageBoxes.h"
#include "MyStrings.h"
#include "Repeats.h"
#include "Results.h"
#include "Schematic.h"
#include "ScreenFit.h"
#include "Series.h"
#include "SpinButton.h"
#include "TextMenu.h"
#include "TrackBar.h"
#include "Tune.h"
#include "WindowStyle.h"

// Builds the main window of a resistor divider calculator and links its controls to the code that
// searches, tunes and combines. Handlers parse the boxes into W, the working values the pages
// share, call that code and write the outcome to a memo or a box. W.Reihe, picked on the AutoFit
// page, also sets the Tune page's steps and the Combine page's values; the Circuit page's terms
// are parsed anew for each search and each tuned voltage. Controls are created first, then given
// their start values, and connected last, so that setting them up runs no handler.
TForm1* Form1 = nullptr;

namespace {

// An outer height, the window manager's frame included; FormResize takes the frame off once it is
// known.
constexpr int kDesignedHeight = 456;
// Serves twice: as the schematic's accessible name from the start, and as its tool tip from the
// opening of the Tune page until AutoFit is shown again.
constexpr const char* kImageHint = "Select which resistor to parallel";
// A resistor's bounds as created and as its default button sets them.
const char* const kDefaultMin = "1";
// Neither bound contains a decimal separator, so both texts parse the same whether the window uses
// a point or a comma.
const char* const kDefaultMax = "10e6";
// The Circuit page's tab: marked while any of its terms is set.
const char* const kCircuitTab = "Circuit";
// The bullet is outside Latin-1, so this text has to be converted with fromUtf8, as CircuitChange
// does.
const char* const kCircuitTabSet = "Circuit \u2022";

const char* const kCircuitPage = "Circuit page";
const char* const kCombinePage = "Combine page";

// A box that holds no term: the message names the page and the box as a listener hears it.
[[noreturn]] void BadTerm(const char* page, const QLineEdit* edit, const std::string& what) {
    // The box's text is quoted as typed, blanks included, and what follows it directly, so callers
    // pass the end of a sentence such as "must be above 0".
    throw Extended::Fault(std::string(page) + ", " + edit->accessibleName().toStdString() + ": '" +
                          edit->text().toStdString() + "' " + what);
}
[[noreturn]] void BadTerm(const QLineEdit* edit, const std::string& what) {
    BadTerm(kCircuitPage, edit, what);
}

// The Combine page's choices, in their items' order.
const char* const kPartsItems[] = {"2", "3"};
// CreateCombinePage fills the topology box from this table and ReadCombine looks the chosen index
// up in it, so a row added here appears in both.
constexpr struct {
    const char* text;
    Combine::Kinds kinds;
} kTopologyItems[] = {{"any", Combine::Kinds::Any},
                      {"series", Combine::Kinds::Series},
                      {"parallel", Combine::Kinds::Parallel},
                      {"mixed", Combine::Kinds::Mixed}};

// Lines go into a memo a block of kLinesPerBlock at a time, joined by line separators:
// QTextDocument spends about 2 us on each block, so a block per line would cost four times the
// search itself. The text reads back with one '\n' per line.
constexpr int kLinesPerBlock = 16;
// The separator goes in front of a line, so the text never ends in an empty one. The first 16
// lines are joined by line separators; the 17th arrives with lines at 16, a multiple of
// kLinesPerBlock, and starts a new block with '\n'. Callers keep text and lines in step and reset
// them together.
void AddLine(QString& text, int& lines, const char* line, std::size_t size) {
    if (lines > 0) text += lines % kLinesPerBlock == 0 ? QChar(u'\n') : QChar(QChar::LineSeparator);
    text += QLatin1String(line, static_cast<qsizetype>(size));
    ++lines;
}

}  // namespace

// ---------------------------------------------------------------- the window

TForm1::TForm1(QWidget* parent) : TForm1(AppSetup::LocaleSeparator(), parent) {}

// separator_ is set in the initializer list because CreateControls already writes numbers with it.
// FormCreate fills controls, so it has to follow their creation. The window is installed as its
// own event filter so that eventFilter sees its moves too, beside the memo's double clicks.
TForm1::TForm1(char separator, QWidget* parent) : QWidget(parent), separator_(separator) {
    AppSetup::Ensure();
    CreateControls();
    FormCreate();
    ConnectEvents();
    installEventFilter(this);
    Repeats::Watch();
    MessageBoxes::SetOwner(this);
}

// The global is cleared only while it points to this window, so destroying another TForm1 leaves
// it alone.
TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

// Places every control at fixed pixel positions. The pages are created without a parent and filled
// first; addTab() then hands them to the tab widget, which owns them from there on. NameControls
// comes last, as it needs all the controls to exist.
void TForm1::CreateControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vardin  V2.2"));
    setFont(WindowStyle::WindowFont());
    setAutoFillBackground(true);
    setPalette(QApplication::palette());  // button face
    move(257, 107);
    // Designed 431 x 456; the resize rule's width already, so that showing needs no resize
    // before the window manager has framed the window (which would lose the frame-inclusive position).
    resize(430, kDesignedHeight);

    Image1 = FormBuilder::Place(new TImage(this), "Image1", 0, 28, Schematic::kWidth, Schematic::kHeight);
    header = new QLabel(QStringLiteral("uuuu"), this);
    header->setObjectName(QStringLiteral("header"));
    header->setGeometry(0, 240, 28, 14);
    header->setFont(WindowStyle::FixedFont());
    FormBuilder::SetHint(header, "the column header is dependent on which voltage is choosen variable");

    Memo1 = FormBuilder::Place(new TMemo(this), "Memo1", 0, 256, 417, 145);
    Memo1->setFont(WindowStyle::FixedFont());
    Memo1->setPlainText(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FormBuilder::SetHint(Memo1, "dclick to  clear");
    // A text edit gets its mouse events on the viewport, so a filter on Memo1 itself would not see
    // the double click.
    Memo1->viewport()->installEventFilter(this);
    Memo1Pairs = new MemoPairs(Memo1, separator_);

    PageControl1 = FormBuilder::Place(new QTabWidget(this), "PageControl1", 56, 0, 361, 233);
    AutoFit = new QWidget;
    AutoFit->setObjectName(QStringLiteral("AutoFit"));
    Tune = new QWidget;
    Tune->setObjectName(QStringLiteral("Tune"));
    AboutSheet = new QWidget;
    AboutSheet->setObjectName(QStringLiteral("AboutSheet"));
    CircuitSheet = new QWidget;
    CircuitSheet->setObjectName(QStringLiteral("CircuitSheet"));
    CombineSheet = new QWidget;
    CombineSheet->setObjectName(QStringLiteral("CombineSheet"));
    CreateAutoFitPage();
    CreateTunePage();
    CreateAboutPage();
    CreateCircuitPage();
    CreateCombinePage();

    {
        // The first addTab() makes its page current and setCurrentWidget() changes it again; the
        // blocker keeps currentChanged from being emitted for either.
        const QSignalBlocker block(PageControl1);
        PageControl1->addTab(AutoFit, QStringLiteral("AutoFit"));
        PageControl1->addTab(Tune, QStringLiteral("Tune"));
        PageControl1->addTab(AboutSheet, QStringLiteral("About"));
        PageControl1->addTab(CircuitSheet, QString::fromLatin1(kCircuitTab));
        PageControl1->addTab(CombineSheet, QStringLiteral("Combine"));
        PageControl1->setCurrentWidget(Tune);  // as designed; FormCreate brings AutoFit to the front
    }
    setTabOrder(Memo1, PageControl1);
    NameControls();
}

// Apply has to run first: the hidden label below copies the accessible name that ReiheSel has by
// then, and the name of its text field is built from the same one.
void TForm1::NameControls() {
    AccessibleNames::Apply(this);
    Image1->setAccessibleName(QString::fromLatin1(kImageHint));
    // On Linux Qt names a combo box by its current item, and a screen reader says what the box is
    // from the label it is the buddy of: here one that is never shown.
    auto* series = new QLabel(ReiheSel->accessibleName(), AutoFit);
    series->setObjectName(QStringLiteral("ReiheSelLabel"));
    series->setBuddy(ReiheSel);
    series->hide();
    ReiheSel->lineEdit()->setAccessibleName(ReiheSel->accessibleName() + QStringLiteral(" text"));
}

// In tab order.
void TForm1::CreateAutoFitPage() {
    // FormBuilder returns each row's controls as a struct; they are copied into the window's
    // fields because the handlers and the reading methods reach them there.
    const FormBuilder on(AutoFit);
    const VoltageRow top =
        on.Voltage("Panel1", 0, 25, "UHEdit", "5.000", "the upper voltage", "uhvar", "Label1", 8, separator_);
    Panel1 = top.panel;
    UHEdit = top.edit;
    uhvar = top.var;
    Label1 = top.unit;
    const ResistorRow upper = on.Resistor("Panel4", 40, "ru", "Label4", "Label8", "Label7",
                                          "set upper resistor value as fixed (left)");
    Panel4 = upper.panel;
    ruedit = upper.edit;
    rufix = upper.fix;
    rudefault = upper.reset;
    rumin = upper.min;
    rumax = upper.max;
    Label4 = upper.ohm;
    Label8 = upper.minLabel;
    Label7 = upper.maxLabel;
    const VoltageRow tap = on.Voltage("Panel2", 92, 24, "UMEdit", "1.275", "the middle voltage", "umvar",
                                      "Label2", 4, separator_);
    Panel2 = tap.panel;
    UMEdit = tap.edit;
    umvar = tap.var;
    Label2 = tap.unit;
    // The tap starts as the variable voltage, so a first "go" without any other choice searches
    // for it.
    umvar->setChecked(true);
    const ResistorRow lower = on.Resistor("Panel5", 128, "rl", "Label5", "Label6", "Label9",
                                          "set lower resistor value as fixed (left)");
    Panel5 = lower.panel;
    rledit = lower.edit;
    rlfix = lower.fix;
    rldefault = lower.reset;
    rlmin = lower.min;
    rlmax = lower.max;
    Label5 = lower.ohm;
    Label6 = lower.minLabel;
    Label9 = lower.maxLabel;
    const VoltageRow bottom = on.Voltage("Panel3", 184, 24, "ULEdit", "0.000", "the lower voltage", "ulvar",
                                         "Label3", 4, separator_);
    Panel3 = bottom.panel;
    ULEdit = bottom.edit;
    ulvar = bottom.var;
    Label3 = bottom.unit;

    gobtn = on.Button("gobtn", 232, 180, 75, 25, "go", "calculate the divider");

    QStringList errorItems;
    for (const auto& item : ErrorItems::kItems) errorItems << QString::fromLatin1(item.text);
    ErrorGroup = FormBuilder::Place(new TRadioGroup(QStringLiteral("Error"), errorItems, AutoFit),
                                    "ErrorGroup", 256, 0, 65, 105);
    // ErrorGroupClick is not connected yet, so this choice does not reach W.MaxErr; FormCreate
    // sets its start value itself.
    ErrorGroup->SetItemIndex(3);
    FormBuilder::SetHint(ErrorGroup, "the acceptable error, either fixed or variable");
    // This box counts only while the group's kElse item is chosen; otherwise its text is not
    // parsed.
    ErrorEdit = on.Edit("ErrorEdit", 256, 104, 65, 21, "5e-3", "acceptable variable error voltage");
    CreateSeriesSelector();
}

void TForm1::CreateSeriesSelector() {
    ReiheSel = FormBuilder::Place(new QComboBox(AutoFit), "ReiheSel", 256, 128, 65, 21);
    ReiheSel->setEditable(true);
    // Enter would otherwise add the typed text as a new item, while ReiheSelChange uses an item's
    // index directly as its place in ESeries::kAll.
    ReiheSel->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box has a completer by default, which would finish the user's text with
    // the name of an item.
    ReiheSel->setCompleter(nullptr);
    TextMenu::Install(ReiheSel->lineEdit());
    for (const ESeries::Info& series : ESeries::kAll) {
        ReiheSel->addItem(QString::fromLatin1(series.name));  // item index = Reihe
    }
    ReiheSel->setEditText(QStringLiteral("E24"));
    FormBuilder::SetHint(ReiheSel, "resistor values as selection");
}

// In tab order.
void TForm1::CreateTunePage() {
    const FormBuilder on(Tune);
    FTHigh = on.ReadOnly("FTHigh", 280, 0, 73, 21, "FTHigh", "the upper bound = 100 times the parallel");
    FineTune = FormBuilder::Place(new TTrackBar(Qt::Vertical, Tune), "FineTune", 224, 0, 49, 201);
    // This range holds until a press on the schematic sets the maximum to the number of values per
    // decade of the chosen series.
    FineTune->setRange(0, 10);
    FineTune->setValue(10);
    // A vertical QSlider has its minimum at the bottom by default; inverted, 0 is at the top and
    // the maximum at the bottom. The controls are inverted with it, so that the Up key lowers the
    // value and still moves the thumb up.
    FineTune->setInvertedAppearance(true);
    FineTune->setInvertedControls(true);
    FineTune->setSingleStep(1);
    FineTune->setPageStep(2);
    FineTune->setTickPosition(QSlider::TicksRight);
    FineTune->setTickInterval(1);
    FormBuilder::SetHint(FineTune, "adjust the parallel resistor");
    FTLow = on.ReadOnly("FTLow", 280, 184, 73, 21, "FTLow", "the lower bound = 10 times the parallel");
    FineTuneRes =
        on.ReadOnly("FineTuneRes", 280, 88, 73, 21, "FineTuneRes", "fine tune resistor = the parallel one");
    // The names given as text to these five boxes are no numbers and have to be replaced before
    // anything parses them: FormCreate writes 1000 into the two resistor boxes, and
    // PageControl1Change copies the three voltages from the AutoFit page.
    trledit = on.Edit("trledit", 0, 136, 64, 21, "trledit");
    truedit = on.Edit("truedit", 0, 40, 64, 21, "truedit");
    tuhedit = on.Edit("tuhedit", 0, 0, 64, 21, "tuhedit");
    tuledit = on.Edit("tuledit", 0, 184, 64, 21, "tuledit");
    tumedit = on.Edit("tumedit", 0, 88, 64, 21, "tumedit");
    tuhvar = on.Radio("tuhvar", 64, 0, 57, 17, "tuhvar");
    tumvar = on.Radio("tumvar", 64, 88, 57, 17, "tumvar");
    tulvar = on.Radio("tulvar", 64, 184, 57, 17, "tulvar");
    tuneresult = on.ReadOnly("tuneresult", 128, 88, 64, 21, "tuneresult",
                             "the achieved voltage with the parallel one");
    truspin = FormBuilder::Place(new TSpinButton(Tune), "truspin", 64, 40, 20, 25);
    trlspin = FormBuilder::Place(new TSpinButton(Tune), "trlspin", 64, 136, 20, 25);
}

void TForm1::CreateAboutPage() {
    const FormBuilder on(AboutSheet);
    about = on.Button("about", 8, 8, 64, 25, "about", "write the 'about' story to the memo below");
    web = on.Button("web", 8, 48, 64, 25, "web", "call the browser and contact the home page of mevo");
    mail = on.Button("mail", 6, 88, 64, 25, "mail", "call the mail client and setup an mail to mevo");
}

// In tab order: a label, the box or the minimum and maximum boxes, the unit.
void TForm1::CreateCircuitPage() {
    const FormBuilder on(CircuitSheet);
    constexpr int kFirst = 120;
    constexpr int kSecond = 192;
    constexpr int kUnit = 262;
    // The boxes start empty, which ReadTerm takes as a term that is not used, so at the start the
    // page adds nothing to a search.
    const auto term = [&](const char* label, const char* name, int top, const char* hint) {
        on.Label((std::string(name) + "Label").c_str(), 8, top + 3, label);
        return on.Edit(name, kFirst, top, 65, 21, "", hint);
    };
    const auto unit = [&](const char* name, int top, const char* caption) {
        on.Label((std::string(name) + "Unit").c_str(), kUnit, top + 3, caption);
    };
    LoadEdit = term("load", "LoadEdit", 8, "a resistance from the tap to the bottom rail; empty: none");
    unit("LoadEdit", 8, "Ohm");
    TapCurrentEdit = term("tap current", "TapCurrentEdit", 34,
                          "a current leaving the tap into its load, either sign; empty: none");
    unit("TapCurrentEdit", 34, "A");
    on.Label("BoundMinLabel", kFirst + 2, 58, "min");
    on.Label("BoundMaxLabel", kSecond + 2, 58, "max");
    TotalMinEdit =
        term("total Ru + Rl", "TotalMinEdit", 72, "the least sum of the two resistors; empty: no bound");
    TotalMaxEdit = on.Edit("TotalMaxEdit", kSecond, 72, 65, 21, "",
                           "the largest sum of the two resistors; empty: no bound");
    unit("TotalMaxEdit", 72, "Ohm");
    CurrentMinEdit = term("current", "CurrentMinEdit", 98,
                          "the least current through the upper resistor; empty: no bound");
    CurrentMaxEdit = on.Edit("CurrentMaxEdit", kSecond, 98, 65, 21, "",
                             "the largest current through the upper resistor; empty: no bound");
    unit("CurrentMaxEdit", 98, "A");
    MaxPowerEdit =
        term("max. power", "MaxPowerEdit", 124, "the most each resistor may dissipate; empty: any");
    unit("MaxPowerEdit", 124, "W");
    VoltageTolEdit = term("voltage tolerance", "VoltageTolEdit", 150,
                          "how far each given voltage may stray, as 1% or 0.01; empty: exact");
    // The example is written with the separator that ReadTerm will parse with; "1%" reads the same
    // with either.
    unit("VoltageTolEdit", 150, separator_ == '.' ? "1% or 0.01" : "1% or 0,01");
    WorstCaseCheck = FormBuilder::Place(new QCheckBox(QStringLiteral("worst case"), CircuitSheet),
                                        "WorstCaseCheck", 8, 180, 220, 17);
    FormBuilder::SetHint(
        WorstCaseCheck,
        "list a pair only when its voltage stays within the error whatever the tolerances do");
}

// In tab order: the target and the parts, the topology and the error, the button, the memo.
void TForm1::CreateCombinePage() {
    const FormBuilder on(CombineSheet);
    constexpr int kBox = 64;
    constexpr int kRight = 184;
    constexpr int kRightBox = 248;
    const auto combo = [&](const char* name, int left, int top, int width, const char* hint) {
        auto* box = FormBuilder::Place(new QComboBox(CombineSheet), name, left, top, width, 21);
        FormBuilder::SetHint(box, hint);
        return box;
    };
    on.Label("TargetEditLabel", 8, 11, "target");
    TargetEdit = on.Edit("TargetEdit", kBox, 8, 72, 21, "", "the resistance to make, as 4990 or 4.99e3");
    on.Label("TargetEditUnit", kBox + 76, 11, "Ohm");
    QLabel* parts = on.Label("PartsSelLabel", kRight, 11, "parts");
    PartsSel = combo("PartsSel", kRightBox, 8, 48, "at most this many resistors");
    for (const char* item : kPartsItems) PartsSel->addItem(QString::fromLatin1(item));
    // The buddy label gives the box its accessible name, as the hidden label does for ReiheSel;
    // here a visible one serves.
    parts->setBuddy(PartsSel);
    QLabel* topology = on.Label("TopologySelLabel", 8, 37, "topology");
    TopologySel = combo("TopologySel", kBox, 34, 72, "how the resistors are joined");
    for (const auto& item : kTopologyItems) TopologySel->addItem(QString::fromLatin1(item.text));
    topology->setBuddy(TopologySel);
    on.Label("CombineErrorEditLabel", kRight, 37, "error");
    // This default contains a decimal separator, unlike "5e-3" on the AutoFit page, so it has to
    // match the one the box is parsed with.
    CombineErrorEdit = on.Edit("CombineErrorEdit", kRightBox, 34, 64, 21, separator_ == '.' ? "0.1%" : "0,1%",
                               "the accepted relative error, as 0.1% or 0.001");
    CombineSeriesLabel = on.Label("CombineSeriesLabel", 8, 65, "");
    CombineBtn =
        on.Button("CombineBtn", kRightBox, 60, 75, 25, "Combine", "list every combination within the error");
    CombineMemo = FormBuilder::Place(new TMemo(CombineSheet), "CombineMemo", 0, 90, 353, 112);
    CombineMemo->setFont(WindowStyle::FixedFont());
    CombineMemo->setReadOnly(true);
    CombineMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // This policy turns a right click into a signal for ShowCombineMenu, which shows Qt's standard
    // menu with the CSV item added.
    CombineMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    FormBuilder::SetHint(CombineMemo, "the combinations, the closest first; right click to copy them as CSV");
}

// Connects any signal to a handler without parameters. The lambda takes none, so Qt drops whatever
// the signal carries, such as the checked state of clicked. With this as the context object, the
// connection ends with the window.
template <class Sender, class Signal>
void TForm1::On(Sender* sender, Signal signal, void (TForm1::*handler)()) {
    connect(sender, signal, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
}

// Handlers raise Extended::Fault on bad input, and Qt does not support exceptions that leave a
// slot or an event handler. That is why the calls to them pass through here, and a new handler
// that can fail needs the same route.
void TForm1::Run(const std::function<void()>& handler) { MessageBoxes::Guarded(handler); }

void TForm1::ConnectEvents() {
    On(gobtn, &QPushButton::clicked, &TForm1::gobtnClick);
    On(rufix, &QCheckBox::clicked, &TForm1::rufixClick);
    On(rlfix, &QCheckBox::clicked, &TForm1::rlfixClick);
    On(rudefault, &QPushButton::clicked, &TForm1::rudefaultClick);
    On(rldefault, &QPushButton::clicked, &TForm1::rldefaultClick);
    On(uhvar, &TRadioButton::Click, &TForm1::uhvarClick);
    On(umvar, &TRadioButton::Click, &TForm1::umvarClick);
    On(ulvar, &TRadioButton::Click, &TForm1::ulvarClick);
    On(ErrorGroup, &TRadioGroup::Click, &TForm1::ErrorGroupClick);
    // activated is emitted for the user's choice but not for setCurrentIndex(), so code that
    // changes the item has to update W itself, as FormCreate does.
    On(ReiheSel, &QComboBox::activated, &TForm1::ReiheSelChange);
    // textEdited follows typing but not text set by code, so ReiheSelEdited can write the text
    // back without being called again.
    connect(ReiheSel->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { Run([&] { ReiheSelEdited(text); }); });

    connect(Image1, &TImage::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                Run([&] { Image1MouseDown(button, shift, x, y); });
            });
    On(PageControl1, &QTabWidget::currentChanged, &TForm1::PageControl1Change);
    // valueChanged also comes when a lower maximum pulls the thumb along, which is why
    // SetFineTuneMax blocks it while it changes the range.
    On(FineTune, &QSlider::valueChanged, &TForm1::FineTuneChange);
    On(tuhvar, &TRadioButton::Click, &TForm1::tuhvarClick);
    On(tumvar, &TRadioButton::Click, &TForm1::tumvarClick);
    On(tulvar, &TRadioButton::Click, &TForm1::tulvarClick);
    On(truspin, &TSpinButton::UpClick, &TForm1::truspinUpClick);
    On(truspin, &TSpinButton::DownClick, &TForm1::truspinDownClick);
    On(trlspin, &TSpinButton::UpClick, &TForm1::trlspinUpClick);
    On(trlspin, &TSpinButton::DownClick, &TForm1::trlspinDownClick);

    On(about, &QPushButton::clicked, &TForm1::aboutClick);
    On(web, &QPushButton::clicked, &TForm1::webClick);
    On(mail, &QPushButton::clicked, &TForm1::mailClick);

    // textChanged, unlike textEdited, also reports text set by code, so the tab's mark is right
    // however a box was filled.
    for (QLineEdit* edit : CircuitEdits()) On(edit, &QLineEdit::textChanged, &TForm1::CircuitChange);
    On(WorstCaseCheck, &QCheckBox::toggled, &TForm1::CircuitChange);

    On(CombineBtn, &QPushButton::clicked, &TForm1::CombineBtnClick);
    connect(CombineMemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Run([&] { ShowCombineMenu(pos); }); });
    // Every change of the memo's text withdraws "Copy as CSV", the clear() and the new list in
    // CombineBtnClick included. That method therefore sets the flag only after its last edit.
    connect(CombineMemo, &QPlainTextEdit::textChanged, this, [this] { combinationsShown_ = false; });
}

// Typed text leaves no item selected.
void TForm1::ReiheSelEdited(const QString& text) {
    // Setting the index to -1 empties the text field and setEditText() leaves the cursor at the
    // end. So the text is put back and the cursor returned to its place; otherwise a digit typed
    // in the middle of "E12" would send it to the end.
    QLineEdit* edit = ReiheSel->lineEdit();
    const int cursor = edit->cursorPosition();
    {
        const QSignalBlocker block(ReiheSel);
        ReiheSel->setCurrentIndex(-1);
        ReiheSel->setEditText(text);
    }
    edit->setCursorPosition(cursor);
    // With no item selected this changes nothing: W keeps the series and tolerance picked before
    // until an item is selected again.
    ReiheSelChange();
}

// The text is parsed with the window's separator and then rounded to single precision, where Store
// raises a Fault for a number beyond its range. Unlike ReadTerm, this has no case of its own for
// an empty box.
float TForm1::ReadReal(const QLineEdit* edit) const {
    return Extended::Store(Convert::StrToFloat(edit->text().toStdString(), separator_));
}

void TForm1::WriteReal(QLineEdit* edit, float value) const {
    edit->setText(QString::fromStdString(Convert::FloatToStr(value, separator_)));
}

// ---------------------------------------------------------------- start-up, resize, memo

void TForm1::FormCreate() {
    uhvar->setText(QStringLiteral("variable"));
    rufix->setText(QStringLiteral("fixed"));
    umvar->setText(QStringLiteral("variable"));
    rlfix->setText(QStringLiteral("fixed"));
    ulvar->setText(QStringLiteral("variable"));
    SetDefaultBounds(rumin, rumax);
    SetDefaultBounds(rlmin, rlmax);
    {
        const QSignalBlocker block(ReiheSel);
        ReiheSel->setCurrentIndex(ESeries::Reihe(ESeries::Id::E24));  // the items are in series order
    }
    // No handler runs for the index set above, so the series and its tolerance are stored by hand.
    // ShowCombineSeries reads W.Reihe and has to come after this.
    W.Reihe = ESeries::Reihe(ESeries::Id::E24);
    W.Tol = 0.01f;
    ShowCombineSeries();
    Memo1->clear();
    W.MaxErr = 0.01f;
    W.ParSel = Divider::Selection::None;
    DrawSchematic(W.ParSel);
    // PageControl1Change parses both boxes as soon as the Tune page opens, so they need numbers
    // before that.
    truedit->setText(QStringLiteral("1000"));
    trledit->setText(QStringLiteral("1000"));
    {
        // AutoFit comes to the front without a page change being reported. What PageControl1Change
        // would do for it, no selection and a plain schematic, has been done above.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentWidget(AutoFit);
    }
    header->setText(QStringLiteral("click go to calculate the values"));
    header->adjustSize();
}

// A TForm1 embedded in another widget has no frame of its own, so nothing is subtracted for it.
QSize TForm1::FrameExtra() const { return isWindow() ? ScreenFit::FrameExtra(*this) : QSize(0, 0); }

// Keeps the outer width at 430 and the outer height at 400 or more, frame included: with a frame
// 10 wide and 40 high, the client area is 420 wide and at least 360 high. It runs on each resize
// and again when a move shows another frame size. Its own resize() leads back here through
// resizeEvent and ends there, because the size then matches. Last, Memo1 is stretched to 5 pixels
// above the bottom edge.
void TForm1::FormResize() {
    const QSize extra = FrameExtra();
    // Kept for eventFilter, which asks for another pass only when the frame measured at a move
    // differs from the one used here.
    appliedExtra_ = extra;
    const int clientWidth = 430 - extra.width();
    const int minClientHeight = 400 - extra.height();
    if (isWindow()) {
        // The window manager sizes a maximised or full-screen window. Where it keeps the width bound
        // below, the size is taken as it comes: a resize would end the state on X11, and the frame
        // measured then is not the normal one. A Wayland compositor disconnects a client that
        // commits another size, and there the width bound is lifted, so the state is undone at once.
        // One that ignores the bound gets the rule, which ends the state. The rule applies again
        // once the window is back to normal.
        const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            if (wayland) {
                // The state is changed from the event loop, after the current resize event has
                // been dealt with, not in the middle of it.
                QTimer::singleShot(0, this, [this] {
                    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
                });
            }
            if (wayland || width() <= maximumWidth()) {
                Memo1->resize(Memo1->width(), height() - Memo1->y() - 5);
                return;
            }
        }
        // Constraints let the window manager hold the rule while the frame is dragged. On Wayland a
        // maximum width would also bound the compositor's maximised size, so there the width is
        // held by the resize below only.
        const int maxWidth = wayland ? QWIDGETSIZE_MAX : clientWidth;
        // The limits are set only when they differ, because setting them can resize the window and
        // so lead back here.
        if (minimumWidth() != clientWidth || maximumWidth() != maxWidth ||
            minimumHeight() != minClientHeight) {
            setMinimumSize(clientWidth, minClientHeight);
            setMaximumWidth(maxWidth);
        }
        int clientHeight = std::max(height(), minClientHeight);
        bool firstFrame = false;
        if (!framed_ && !extra.isNull()) {
            // First sight of the frame: the designed outer height of 456 includes it.
            framed_ = firstFrame = true;
            // Only the untouched designed height is corrected: with a frame 30 high, 456 becomes
            // 426. A height that has already changed is kept, as long as it reaches the minimum.
            if (height() == kDesignedHeight)
                clientHeight = std::max(kDesignedHeight - extra.height(), minClientHeight);
        }
        if (width() != clientWidth || height() != clientHeight) resize(clientWidth, clientHeight);
        // A Wayland client cannot place its own window, so the move is left out there. Elsewhere
        // it happens once, at the first sight of the frame, and later positions are left to the
        // user.
        if (firstFrame && !wayland) FitOnScreen(QSize(clientWidth, clientHeight) + extra);
    }
    Memo1->resize(Memo1->width(), height() - Memo1->y() - 5);
}

void TForm1::FitOnScreen(const QSize& outer) {
    // Where the designed position puts part of the frame off the screen (a large scale factor), the
    // window moves just enough to lie on the available area; an axis it cannot fit on starts at the
    // area's edge.
    const QPoint at = frameGeometry().topLeft();
    // The available geometry leaves out the space that panels and docks reserve on the window's
    // screen, so the frame does not end up beneath them.
    const QPoint to = ScreenFit::Place(at, outer, screen()->availableGeometry());
    if (to != at) move(to);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Run([this] { FormResize(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Run([this] { Memo1DblClick(); });
        // Returning true keeps the double click from the memo, which would otherwise select the
        // word under the pointer.
        return true;
    }
    if (watched == this && event->type() == QEvent::Move && FrameExtra() != appliedExtra_) {
        // The frame's size is known once the window manager has framed the window.
        QTimer::singleShot(0, this, [this] { Run([this] { FormResize(); }); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Memo1DblClick() { Memo1->clear(); }

// ---------------------------------------------------------------- AutoFit

bool TForm1::ReadAutoFitBoxes() {
    // W is filled box by box, so a fault in one box leaves the values read before it in place. The
    // order of the voltages is checked before any resistor box is parsed. A result of false means
    // that the user has been told and the search must not start.
    W.Uh = ReadReal(UHEdit);
    W.Um = ReadReal(UMEdit);
    W.Ul = ReadReal(ULEdit);
    if (!Divider::VoltageOrderOk(W.Uh, W.Um, W.Ul)) {
        MessageBoxes::Current().Confirm(QStringLiteral("Confirm"), QStringLiteral("Voltages out of range"));
        return false;
    }
    W.RlMin = ReadReal(rlmin);
    W.RlMax = ReadReal(rlmax);
    W.RuMin = ReadReal(rumin);
    W.RuMax = ReadReal(rumax);
    // The box of a resistor that is not fixed is not parsed, so whatever it holds cannot stop the
    // search.
    if (rufix->isChecked()) W.Ru = ReadReal(ruedit);
    if (rlfix->isChecked()) W.Rl = ReadReal(rledit);
    // ErrorGroupClick read this box when the item was chosen; its text may have changed since, so
    // it is read again. The limits of the other items are in W.MaxErr already.
    if (ErrorGroup->ItemIndex() == ErrorItems::kElse) W.MaxErr = ReadReal(ErrorEdit);
    return true;
}

// The old list goes first, so after bad input the memo is empty and does not show pairs that
// belong to other values. All boxes, the Circuit page's included, are parsed before Begin, so a
// fault in one of them starts no new record of pairs. Between Begin and Finish each pair found is
// recorded beside its line.
void TForm1::gobtnClick() {
    Memo1Pairs->Invalidate();
    Memo1->clear();
    if (!ReadAutoFitBoxes()) return;
    const Divider::Circuit circuit = ReadCircuit();

    Divider::Variable variable;
    // The first checked button decides, asked in the order tap, top, bottom. With none checked,
    // the method ends with the memo cleared and no search made.
    if (umvar->isChecked()) {
        variable = Divider::Variable::Tap;
    } else if (uhvar->isChecked()) {
        variable = Divider::Variable::Top;
    } else if (ulvar->isChecked()) {
        variable = Divider::Variable::Bottom;
    } else {
        return;
    }
    header->setText(QString::fromLatin1(Divider::HeaderCaption(variable)));
    header->adjustSize();
    Memo1Pairs->Begin(W, variable, circuit);

    // Lines are collected and shown in one edit (AddLine); a fault shows those made so far.
    const BusyCursor busy;
    QString text;
    int lines = 0;
    // Does nothing without lines, so a search that finds no pair appends no empty text to the
    // memo.
    auto flush = [&] {
        if (lines > 0) Memo1->AppendLines(text);
        text.clear();
        lines = 0;
    };
    Divider::SearchOptions options;
    options.ruFixed = rufix->isChecked();
    options.rlFixed = rlfix->isChecked();
    options.separator = separator_;
    options.circuit = circuit;
    Divider::UseSeries(options, ESeries::IdOfReihe(W.Reihe));
    // Stored before the search runs, so the options are there even when the search ends in a
    // fault.
    lastSearch_ = options;
    try {
        // Each pair goes to the text and to Memo1Pairs in the same call, so both hold the same
        // pairs in the same order, also when a fault ends the search early.
        Divider::Search(W, variable, options, Divider::PairSink([&](const Divider::ListedPair& pair) {
                            AddLine(text, lines, pair.line.data(), pair.line.size());
                            Memo1Pairs->Add(pair);
                        }));
    } catch (...) {
        // These are the same two steps as the normal ending below; after them the exception goes
        // on to Run.
        flush();
        Memo1Pairs->Finish();
        throw;
    }
    flush();
    Memo1Pairs->Finish();
}

// A fixed resistor takes its value from its box; a free one is searched within its bounds.
void TForm1::ShowFixed(const QCheckBox* fix, QLineEdit* edit, QLineEdit* min, QLineEdit* max) {
    const bool fixed = fix->isChecked();
    min->setEnabled(!fixed);
    max->setEnabled(!fixed);
    edit->setEnabled(fixed);
}

void TForm1::rufixClick() { ShowFixed(rufix, ruedit, rumin, rumax); }

void TForm1::rlfixClick() { ShowFixed(rlfix, rledit, rlmin, rlmax); }

void TForm1::SetDefaultBounds(QLineEdit* min, QLineEdit* max) {
    min->setText(QString::fromLatin1(kDefaultMin));
    max->setText(QString::fromLatin1(kDefaultMax));
}

void TForm1::rudefaultClick() { SetDefaultBounds(rumin, rumax); }

void TForm1::rldefaultClick() { SetDefaultBounds(rlmin, rlmax); }

// The clicked button sets the other two to the opposite of its own state, then reads its voltage.
void TForm1::ChooseVariable(const TRadioButton* own, TRadioButton* first, TRadioButton* second,
                            const QLineEdit* edit, float& voltage) {
    first->setChecked(!own->isChecked());
    second->setChecked(!own->isChecked());
    // The voltage is read after the buttons are set, so with a text that cannot be parsed the
    // choice stands and only the voltage keeps its old value.
    voltage = ReadReal(edit);
}

void TForm1::uhvarClick() { ChooseVariable(uhvar, ulvar, umvar, UHEdit, W.Uh); }

void TForm1::umvarClick() { ChooseVariable(umvar, ulvar, uhvar, UMEdit, W.Um); }

void TForm1::ulvarClick() { ChooseVariable(ulvar, uhvar, umvar, ULEdit, W.Ul); }

// An index below kElse takes its limit from the table and kElse takes it from the box. Any other
// index, such as -1 for no selection, leaves W.MaxErr as it was.
void TForm1::ErrorGroupClick() {
    const int index = ErrorGroup->ItemIndex();
    if (index == ErrorItems::kElse) {
        W.MaxErr = ReadReal(ErrorEdit);
    } else if (index >= 0 && index < ErrorItems::kElse) {
        W.MaxErr = ErrorItems::kItems[static_cast<std::size_t>(index)].maxErr;
    }
}

void TForm1::ReiheSelChange() {
    const int index = ReiheSel->currentIndex();
    // The index is -1 while the box holds typed text; W.Reihe and W.Tol then stay as they are, and
    // so does the Combine page's label.
    if (index < 0 || index >= static_cast<int>(ESeries::kAll.size())) return;
    const ESeries::Info& series = ESeries::kAll[static_cast<std::size_t>(index)];
    W.Reihe = ESeries::Reihe(series.id);
    W.Tol = series.tol;
    ShowCombineSeries();
}

// ---------------------------------------------------------------- schematic

void TForm1::DrawSchematic(std::uint8_t selection) {
    QImage& picture = Image1->Picture;
    if (picture.isNull()) {
        picture = QImage(Schematic::kWidth, Schematic::kHeight, QImage::Format_RGB32);
        picture.fill(Qt::white);
    }
    QPainter painter(&picture);
    // Source mode replaces the old pixels, the white ones included, so the strokes of the previous
    // selection disappear.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(Schematic::kDrawn.topLeft(), Schematic::Picture(selection), Schematic::kDrawn);
    painter.end();
    Image1->update();
}

// ---------------------------------------------------------------- Tune

float TForm1::Parallel(float a, float b) { return Tune::Parallel(a, b); }

// FineTuneChange uses the slider's position as an index into W.ParTable, so the table has to cover
// positions up to the maximum and is filled again after that changes.
void TForm1::FillParTable() { Tune::FillLadder(W, FineTune->maximum()); }

// A maximum below the current value makes the slider lower its value. The signal for that is
// blocked, and the handler is called directly once the tick interval fits too. From 96 down to 24,
// a thumb at 50 goes to 24 and FineTuneChange runs; a thumb at 20 stays and nothing more happens.
// A fault in that direct call also ends the caller's work.
void TForm1::SetFineTuneMax(int maximum) {
    const int before = FineTune->value();
    {
        const QSignalBlocker block(FineTune);
        FineTune->setMaximum(maximum);
    }
    FineTune->setTickInterval(TTrackBar::TickInterval(maximum));
    if (FineTune->value() != before) FineTuneChange();  // the thumb was pulled down
}

// Gives a button set by code the effect of a user's click, but only when it goes from unchecked to
// checked. A button that was checked already, or is being cleared, runs no handler.
void TForm1::CheckFromCode(TRadioButton* button, bool checked, void (TForm1::*click)()) {
    const bool before = button->isChecked();
    button->setChecked(checked);
    if (checked && !before) (this->*click)();
}

// Works on the Tune page only. The order matters: the resistor values are read first because the
// parallel range is ten and a hundred times the chosen one, and FillParTable comes last because it
// works from W, where the selection and that range are settled only by then.
void TForm1::Image1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int y) {
    if (PageControl1->currentWidget() != Tune) return;
    // A resistor fixed on the AutoFit page takes its value from there; a free one keeps the value
    // W has.
    if (rufix->isChecked()) W.Ru = ReadReal(ruedit);
    if (rlfix->isChecked()) W.Rl = ReadReal(rledit);
    SetFineTuneMax(ESeries::InfoOf(ESeries::IdOfReihe(W.Reihe)).perDecade);  // a step per decade member

    // A press on a resistor selects it for paralleling, or unselects it.
    using namespace Divider::Selection;
    const bool upper = Schematic::kUpper.Contains(y);
    const bool lower = Schematic::kLower.Contains(y);
    // With one resistor selected, a press on the other does nothing; the first has to be
    // unselected before. A press at y = 50 falls inside the upper band, 30 to 70, and one at y =
    // 100 hits neither.
    if (W.ParSel == None) {
        if (upper)
            W.ParSel = Upper;
        else if (lower)
            W.ParSel = Lower;
    } else if (W.ParSel == Lower) {
        if (lower) W.ParSel = None;
    } else if (W.ParSel == Upper) {
        if (upper) W.ParSel = None;
    }
    DrawSchematic(W.ParSel);

    if (W.ParSel == Lower || W.ParSel == Upper) {
        const float r = W.ParSel == Lower ? W.Rl : W.Ru;
        // For r = 1000 the range runs from 10000 to 100000, so the parallel resistor carries
        // between a tenth and a hundredth of the current in r. The product is formed in
        // CheckedReal and rounded to single precision once, by Store.
        W.ParLow = Extended::Store(Extended::CheckedReal(10) * r);
        FTLow->setText(QString::fromStdString(MyStrings::FloatToEng(3, 8, true, W.ParLow, separator_)));
        W.ParHigh = Extended::Store(Extended::CheckedReal(100) * r);
        FTHigh->setText(QString::fromStdString(MyStrings::FloatToEng(3, 8, true, W.ParHigh, separator_)));
    }
    FillParTable();
}

void TForm1::PageControl1Change() {
    QWidget* page = PageControl1->currentWidget();
    if (page == Tune) {
        Image1Hint = QString::fromLatin1(kImageHint);
        Image1->setToolTip(Image1Hint);
        Image1->setToolTipDuration(FormBuilder::kHintShownMs);
        // The two resistors belong to this page and are not copied from AutoFit. Writing them back
        // shows the user the numbers as W holds them in single precision.
        W.Ru = ReadReal(truedit);
        W.Rl = ReadReal(trledit);
        WriteReal(truedit, W.Ru);
        WriteReal(trledit, W.Rl);
        // The voltage texts have to be copied before the buttons are set below, because a click
        // handler started there reads its voltage from these boxes.
        tuledit->setText(ULEdit->text());
        tuhedit->setText(UHEdit->text());
        tumedit->setText(UMEdit->text());
        tuhvar->setText(QStringLiteral("var"));
        tumvar->setText(QStringLiteral("var"));
        tulvar->setText(QStringLiteral("var"));
        CheckFromCode(tuhvar, uhvar->isChecked(), &TForm1::tuhvarClick);
        CheckFromCode(tumvar, umvar->isChecked(), &TForm1::tumvarClick);
        CheckFromCode(tulvar, ulvar->isChecked(), &TForm1::tulvarClick);
        // A click handler reads just the voltage of its own button, and none runs when the choice
        // has not changed, so all five values are read here.
        ReadTuneBoxes();
    } else if (page == AutoFit) {
        // Going back to AutoFit drops the paralleled resistor. The other pages take neither
        // branch, so a visit to the Circuit page and back to Tune keeps the selection.
        W.ParSel = Divider::Selection::None;
        DrawSchematic(W.ParSel);
        Image1->setToolTip(QString());
    }
}

void TForm1::ReadTuneBoxes() {
    // No handler is connected to typing in these boxes; a new number counts from the next move of
    // the slider or the next opening of the page.
    W.Uh = ReadReal(tuhedit);
    W.Um = ReadReal(tumedit);
    W.Ul = ReadReal(tuledit);
    W.Ru = ReadReal(truedit);
    W.Rl = ReadReal(trledit);
}

void TForm1::FineTuneChange() {
    ReadTuneBoxes();
    // The slider's position is the index into the table. It cannot be negative, since the slider's
    // range starts at 0.
    W.ParR = W.ParTable[static_cast<std::size_t>(FineTune->value())];
    FineTuneRes->setText(QString::fromStdString(MyStrings::FloatToEng(3, 8, true, W.ParR, separator_)));
    const float u = TunedVoltage();
    tuneresult->setText(QString::fromStdString(MyStrings::FloatToEng(3, 8, true, u, separator_)));
}

// The Tune page's voltage of the divider as the Circuit page loads it (its load and tap current).
float TForm1::TunedVoltage() const {
    // The Circuit page is parsed on every call, so a change there shows at the next move of the
    // slider. A bad term there raises its Fault from here, with a message that names that page.
    return Tune::TunedVoltage(W, tuhvar->isChecked(), tumvar->isChecked(), tulvar->isChecked(),
                              ReadCircuit());
}

// The tuned voltage shows beside the box of the variable one.
void TForm1::ChooseTuneVariable(const TRadioButton* own, TRadioButton* first, TRadioButton* second,
                                const QLineEdit* edit, float& voltage) {
    ChooseVariable(own, first, second, edit, voltage);
    tuneresult->move(tuneresult->x(), edit->y());
}

void TForm1::tuhvarClick() { ChooseTuneVariable(tuhvar, tulvar, tumvar, tuhedit, W.Uh); }

void TForm1::tumvarClick() { ChooseTuneVariable(tumvar, tulvar, tuhvar, tumedit, W.Um); }

void TForm1::tulvarClick() { ChooseTuneVariable(tulvar, tuhvar, tumvar, tuledit, W.Ul); }

// One step through the series, shown in the resistor's box.
void TForm1::StepResistor(float (*step)(std::uint8_t, float), float& value, QLineEdit* edit) {
    // value refers to W.Ru or W.Rl and is both the start and the result of the step, so the
    // repeated clicks of a held arrow walk on through the series.
    value = step(W.Reihe, value);
    WriteReal(edit, value);
}

void TForm1::truspinUpClick() { StepResistor(Tune::StepUp, W.Ru, truedit); }

void TForm1::truspinDownClick() { StepResistor(Tune::StepDown, W.Ru, truedit); }

void TForm1::trlspinUpClick() { StepResistor(Tune::StepUp, W.Rl, trledit); }

void TForm1::trlspinDownClick() { StepResistor(Tune::StepDown, W.Rl, trledit); }

// ---------------------------------------------------------------- Circuit

std::array<QLineEdit*, 8> TForm1::CircuitEdits() const {
    // ConnectEvents and CircuitChange both go by this list. A box added to the page has to be
    // added here, or filling it will not mark the tab; ReadCircuit names its boxes one by one and
    // needs its own line for it.
    return {LoadEdit,       TapCurrentEdit, TotalMinEdit, TotalMaxEdit,
            CurrentMinEdit, CurrentMaxEdit, MaxPowerEdit, VoltageTolEdit};
}

void TForm1::CircuitChange() {
    // The texts are not parsed here: a box with an invalid number marks the tab too, while one
    // that holds only blanks does not.
    bool set = WorstCaseCheck->isChecked();
    for (const QLineEdit* edit : CircuitEdits()) set = set || !edit->text().trimmed().isEmpty();
    PageControl1->setTabText(PageControl1->indexOf(CircuitSheet),
                             QString::fromUtf8(set ? kCircuitTabSet : kCircuitTab));
}

// False for an empty box (the term is not used); else its number in single precision, a
// percentage ("1%") where allowed.
bool TForm1::ReadTerm(const QLineEdit* edit, float& value, bool percent) const {
    return ReadPageTerm(kCircuitPage, edit, value, percent);
}

// value is written only when a number was read and fits, so an empty box leaves the caller's
// default in place. Blanks around the text are dropped, and a box of blanks counts as empty.
bool TForm1::ReadPageTerm(const char* page, const QLineEdit* edit, float& value, bool percent) const {
    std::string number = edit->text().trimmed().toStdString();
    if (number.empty()) return false;
    // The empty text has been ruled out above, so there is a last character to look at. Where
    // percentages are not allowed, the sign stays in the text and goes to the parser with it.
    const bool hundredths = percent && number.back() == '%';
    if (hundredths) number.pop_back();
    Extended::Real read = 0;
    if (!Convert::TryStrToFloat(number, read, separator_))
        BadTerm(page, edit, "is not a valid floating point value");
    Extended::CheckedReal v(read);
    // "1%" is read as 1 and becomes 0.01 here. The division comes before Store, so the value is
    // rounded to single precision only once.
    if (hundredths) v = v / 100;
    try {
        value = Extended::Store(v);
    } catch (const Extended::Fault&) {
        // Store's own message is replaced by one that tells the user which page and box to
        // correct.
        BadTerm(page, edit, "is beyond single precision");
    }
    return true;
}

bool TForm1::ReadPositiveTerm(const QLineEdit* edit, float& value) const {
    if (!ReadTerm(edit, value)) return false;
    // Written as a negated comparison, so that a value that is not a number is refused along with
    // 0 and the negative ones.
    if (!(value > 0)) BadTerm(edit, "must be above 0");
    return true;
}

// The two are compared only when both boxes are filled; a single bound leaves the other at the
// caller's default. Equal bounds are accepted. For 1000 and 500 the message names the maximum box.
void TForm1::ReadBounds(const QLineEdit* min, const QLineEdit* max, float& low, float& high) const {
    const bool hasLow = ReadPositiveTerm(min, low);
    const bool hasHigh = ReadPositiveTerm(max, high);
    if (hasLow && hasHigh && low > high) BadTerm(max, "is below the minimum");
}

// Starts from the defaults of Divider::Circuit and overwrites only the terms whose boxes are
// filled. The first bad box raises a Fault, and the boxes after it are not looked at.
Divider::Circuit TForm1::ReadCircuit() const {
    Divider::Circuit circuit;
    ReadPositiveTerm(LoadEdit, circuit.load);
    ReadTerm(TapCurrentEdit, circuit.tapCurrent);
    ReadBounds(TotalMinEdit, TotalMaxEdit, circuit.totalMin, circuit.totalMax);
    ReadBounds(CurrentMinEdit, CurrentMaxEdit, circuit.currentMin, circuit.currentMax);
    ReadPositiveTerm(MaxPowerEdit, circuit.maxPower);
    // ReadTerm stands first, so an empty box skips the range check. "1%" gives 0.01 and passes;
    // "100%" gives 1 and is refused.
    if (ReadTerm(VoltageTolEdit, circuit.voltageTol, true) &&
        !(circuit.voltageTol >= 0 && circuit.voltageTol < 1)) {
        BadTerm(VoltageTolEdit, "is out of range: from 0 up to below 100%");
    }
    circuit.worstCase = WorstCaseCheck->isChecked();
    return circuit;
}

// ---------------------------------------------------------------- Combine

// The series "go" searches with: the last one picked in the series box.
void TForm1::ShowCombineSeries() {
    const ESeries::Info& series = ESeries::InfoOf(ESeries::IdOfReihe(W.Reihe));
    // The range in this text is written out by hand, while ReadCombine searches between
    // kCombineMin and kCombineMax, so the text has to be changed along with them.
    CombineSeriesLabel->setText(QString::fromLatin1(series.name) +
                                QStringLiteral(" (AutoFit page), 1 Ohm to 10 MOhm"));
    CombineSeriesLabel->adjustSize();
}

Combine::Request TForm1::ReadCombine() const {
    // Both boxes are required here, unlike the terms of the Circuit page: the false that
    // ReadPageTerm returns for an empty box is turned into a Fault.
    Combine::Request request;
    if (!ReadPageTerm(kCombinePage, TargetEdit, request.target, false))
        BadTerm(kCombinePage, TargetEdit, "is not a valid floating point value");
    if (!(request.target > 0)) BadTerm(kCombinePage, TargetEdit, "must be above 0");
    if (!ReadPageTerm(kCombinePage, CombineErrorEdit, request.error, true))
        BadTerm(kCombinePage, CombineErrorEdit, "is not a valid floating point value");
    if (!(request.error >= 0 && request.error < 1))
        BadTerm(kCombinePage, CombineErrorEdit, "is out of range: from 0 up to below 100%");
    // The items read "2" and "3", so index 0 stands for two parts; a new item has to continue that
    // sequence.
    request.parts = PartsSel->currentIndex() + 2;
    // An index of -1, for no selection, is raised to 0 and so takes the first row, "any".
    request.kinds = kTopologyItems[static_cast<std::size_t>(std::max(TopologySel->currentIndex(), 0))].kinds;
    request.values = Combine::SeriesValues(ESeries::IdOfReihe(W.Reihe), kCombineMin, kCombineMax);
    return request;
}

// The header, then a line per combination; none within the error: the closest below a line saying so.
void TForm1::CombineBtnClick() {
    // The old list and its stored combinations go before the boxes are read, so after a fault
    // neither the memo nor the CSV holds results of an earlier request.
    CombineMemo->clear();
    combinations_.clear();
    const Combine::Request request = ReadCombine();
    const BusyCursor busy;
    Combine::Result result = Combine::Search(request);
    QString text;
    int lines = 0;
    const auto add = [&](const std::string& line) { AddLine(text, lines, line.data(), line.size()); };
    add(Combine::Header());
    for (const Combine::Combination& c : result.combinations) add(Combine::Line(c, separator_));
    if (result.combinations.empty()) {
        // The closest combination is shown but not stored, as it lies outside the error; the CSV
        // then consists of its header alone.
        add(result.any ? "none within the error; the closest:" : "none within the error");
        if (result.any) add(Combine::Line(result.closest, separator_));
    }
    CombineMemo->AppendLines(text);
    combinations_ = std::move(result.combinations);
    // Appending the text has just cleared this flag through textChanged, so it can be set only
    // here, with the combinations already in place.
    combinationsShown_ = true;
}

// Built from the stored combinations, not from the memo's text. The window's separator is not
// passed on, so its choice does not affect the output.
QByteArray TForm1::CombineCsv() const {
    std::string csv = Combine::kCsvHeader;
    for (const Combine::Combination& c : combinations_) Combine::AppendCsv(csv, c);
    return QByteArray::fromStdString(csv);
}

QMenu* TForm1::CreateCombineMenu() {
    QMenu* menu = CombineMemo->createStandardContextMenu();
    menu->addSeparator();
    QAction* copy = menu->addAction(QStringLiteral("Copy as CSV"));
    copy->setObjectName(QStringLiteral("copyCsv"));
    // The item is enabled only while the memo shows the stored combinations; once the text
    // changes, the list to copy would no longer be the one on screen.
    copy->setEnabled(combinationsShown_);
    connect(copy, &QAction::triggered, this, [this] {
        Run([this] {
            // setMimeData() hands the object over to the clipboard, so it must not be deleted
            // here.
            auto* mime = new QMimeData;
            mime->setData(QStringLiteral("text/plain"), CombineCsv());
            QGuiApplication::clipboard()->setMimeData(mime);
        });
    });
    return menu;
}

void TForm1::ShowCombineMenu(const QPoint& pos) {
    QMenu* menu = CreateCombineMenu();
    // The standard menu belongs to whoever created it, and popup() does not wait for it to close,
    // so it is told to delete itself then.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // For a scrolling widget, customContextMenuRequested gives the position in the viewport's
    // coordinates, so the viewport has to map it to the screen.
    menu->popup(CombineMemo->viewport()->mapToGlobal(pos));
}

// ---------------------------------------------------------------- About

void TForm1::aboutClick() {
    Memo1->clear();
    const QStringList story = {
        QStringLiteral("Autofit"),
        QString(),
        QStringLiteral("choose one of voltages to be variable, if possible it will be tried to be fit "
                       "with resistors within the given boundaries"),
        QString(),
        QStringLiteral("One of the resistors can be set as fixed, while the other one is within a "
                       "boundary. Both resistors can be variable within boundaries too."),
        QStringLiteral("The memo lists the resistor values that achieve the required accuracy plus the "
                       "summ of the resistors."),
        QStringLiteral("Also listed are the deviation and the tolerance to be expected due to resistor "
                       "tolerances."),
        QString(),
        QStringLiteral("Tune"),
        QString(),
        QStringLiteral("tune a divider by having a 10% to 1% the current in parallel."),
        QStringLiteral("There is no sense in having a resitor parallel to one with less than 1% as it "
                       "wouldn't be reproducible anyway."),
        QString(),
        QString::fromLatin1(Vardin::kHomePage),
        QString(),
        QStringLiteral("dclick to clear"),
    };
    // Each entry becomes a line of its own, and the empty strings in the list give the blank lines
    // between the sections.
    Memo1->AppendLines(story.join(QLatin1Char('\n')));
}

// Where the desktop refuses the URL, a box names the address so that it can be copied.
void TForm1::webClick() {
    const QString page = QString::fromLatin1(Vardin::kHomePage);
    // The callback holds its own copy of the address, so it does not depend on this method's local
    // variable still being there when it is called.
    DesktopUrl::Open(QUrl(page), this, [page] {
        MessageBoxes::Current().Inform(QStringLiteral("No browser could be started. The home page is:\n") +
                                       page);
    });
}

void TForm1::mailClick() {
    const QString address = QString::fromLatin1(Vardin::kMailAddress);
    DesktopUrl::Open(QUrl(QStringLiteral("mailto:") + address), this, [address] {
        MessageBoxes::Current().Inform(
            QStringLiteral("No mail client could be started. The mail address is:\n") + address);
    });
}
