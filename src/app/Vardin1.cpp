// SPDX-License-Identifier: MIT
#include "Vardin1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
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
#include <cstdlib>
#include <string>
#include <tuple>

#include "Button.h"
#include "Convert.h"
#include "ErrorBox.h"
#include "Extended.h"
#include "MyStrings.h"
#include "Repeats.h"
#include "Resistor.h"
#include "SpinButton.h"
#include "TrackBar.h"
#include "Tune.h"
#include "WindowStyle.h"

TForm1* Form1 = nullptr;

const char* const TForm1::kHomePage = "https://www.example.org/vardin/";
const char* const TForm1::kMailAddress = "vardin@example.org";

namespace {

constexpr int kHintShownMs = 2500;
constexpr int kDesignedHeight = 456;
// The largest frame (both borders, or title bar and bottom border) taken as the window manager's:
// with it every control still fits in the client area of a 430 x 400 window. What Qt measures
// beyond it is no frame (weston's X11 frames, which publish no extents, count their drop shadow)
// and is not subtracted.
constexpr int kMaxFrameWidth = 12;
constexpr int kMaxFrameHeight = 48;
const char* const kImageHint = "Select which resistor to parallel";

void SetHint(QWidget* w, const char* hint) {
    w->setToolTip(QString::fromUtf8(hint));
    w->setToolTipDuration(kHintShownMs);
    if (w->accessibleName().isEmpty()) w->setAccessibleName(QString::fromUtf8(hint));
}

template <class W>
W* Place(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

QFrame* MakePanel(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* panel = Place(new QFrame(parent), name, left, top, width, height);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, int height,
                    const char* text) {
    auto* edit = Place(new QLineEdit(parent), name, left, top, width, height);
    edit->setText(QString::fromUtf8(text));
    return edit;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const char* caption) {
    auto* button = Place(new TButton(QString::fromUtf8(caption), parent), name, left, top, width, height);
    button->setAutoDefault(false);
    return button;
}

TRadioButton* MakeRadio(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const char* caption) {
    auto* radio = Place(new TRadioButton(parent), name, left, top, width, height);
    radio->setText(QString::fromUtf8(caption));
    return radio;
}

QLineEdit* MakeReadOnly(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const char* text) {
    auto* edit = MakeEdit(parent, name, left, top, width, height, text);
    edit->setReadOnly(true);
    return edit;
}

// A voltage row: the box, its "variable" button and the unit label, on a panel of their own.
std::tuple<QFrame*, QLineEdit*, TRadioButton*, QLabel*> MakeVoltagePanel(
    QWidget* page, const char* panelName, int top, int height, const char* editName, const char* text,
    const char* editHint, const char* radioName, const char* labelName, int labelTop) {
    QFrame* panel = MakePanel(page, panelName, 0, top, 161, height);
    QLineEdit* edit = MakeEdit(panel, editName, 0, 1, 49, 21, text);
    SetHint(edit, editHint);
    TRadioButton* radio = MakeRadio(panel, radioName, 80, 2, 73, 17, radioName);
    SetHint(radio, "choose one of the voltages to be variable");
    QLabel* label = MakeLabel(panel, labelName, 56, labelTop, "V");
    return {panel, edit, radio, label};
}

// A resistor row: the fixed value, its check box, the default button and the two bounds;
// the controls are named prefix + "edit", "fix", "default", "min", "max".
std::tuple<QFrame*, QLineEdit*, QCheckBox*, QPushButton*, QLineEdit*, QLineEdit*, QLabel*, QLabel*, QLabel*>
MakeResistorPanel(QWidget* page, const char* panelName, int top, const std::string& prefix,
                  const char* ohmName, const char* minName, const char* maxName, const char* fixHint) {
    const auto name = [&](const char* suffix) { return prefix + suffix; };
    QFrame* panel = MakePanel(page, panelName, 0, top, 249, 41);
    QLineEdit* edit = MakeEdit(panel, name("edit").c_str(), 2, 10, 49, 21, "1e3");
    edit->setEnabled(false);
    SetHint(edit, "fixed resistor");
    auto* fix =
        Place(new QCheckBox(QString::fromStdString(name("fix")), panel), name("fix").c_str(), 80, 1, 49, 17);
    SetHint(fix, fixHint);
    QPushButton* reset = MakeButton(panel, name("default").c_str(), 80, 18, 49, 17, "default");
    SetHint(reset, "reset to default values");
    QLineEdit* min = MakeEdit(panel, name("min").c_str(), 136, 16, 49, 21, name("min").c_str());
    SetHint(min, "lower boundary for resistor");
    QLineEdit* max = MakeEdit(panel, name("max").c_str(), 192, 16, 49, 21, name("max").c_str());
    SetHint(max, "upper boundary for resistor");
    QLabel* ohm = MakeLabel(panel, ohmName, 54, 12, "Ohm");
    QLabel* minLabel = MakeLabel(panel, minName, 136, 1, "min");
    QLabel* maxLabel = MakeLabel(panel, maxName, 190, 1, "max");
    return {panel, edit, fix, reset, min, max, ohm, minLabel, maxLabel};
}

QFont WindowFont() {
    QFont font;
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

QFont FixedFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(8);
    return font;
}

char LocaleSeparator() {
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 128) return static_cast<char>(point[0].unicode());
    return '.';
}

// Appends lines at the end of the memo in one edit.
void AppendLines(QPlainTextEdit* memo, const QString& lines) {
    if (memo->document()->isEmpty()) {
        memo->setPlainText(lines);
    } else {
        memo->appendPlainText(lines);
    }
}

// Pen strokes on the picture: a move, then lines that paint up to but not including their end.
class Canvas {
public:
    explicit Canvas(QImage& image) : image_(image) {}
    void Color(QRgb color) { color_ = color; }
    void MoveTo(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void LineTo(int x, int y) {
        int dx = std::abs(x - x_), dy = -std::abs(y - y_);
        const int sx = x_ < x ? 1 : -1, sy = y_ < y ? 1 : -1;
        int err = dx + dy;
        int px = x_, py = y_;
        while (px != x || py != y) {
            Plot(px, py);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                px += sx;
            }
            if (e2 <= dx) {
                err += dx;
                py += sy;
            }
        }
        x_ = x;
        y_ = y;
    }
    void Stroke(std::initializer_list<QPoint> points) {
        auto it = points.begin();
        MoveTo(it->x(), it->y());
        for (++it; it != points.end(); ++it) LineTo(it->x(), it->y());
    }
    void Box(int x1, int y1, int x2, int y2) { Stroke({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}); }
    // Outline and fill, right and bottom edge excluded.
    void Rectangle(int x1, int y1, int x2, int y2) {
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) Plot(x, y);
    }

private:
    void Plot(int x, int y) {
        if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height()) image_.setPixel(x, y, color_);
    }
    QImage& image_;
    QRgb color_ = qRgb(0, 0, 0);
    int x_ = 0, y_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- small controls

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (turnedOn_) {
            turnedOn_ = false;
            emit Click();
        }
    });
}

void TRadioButton::nextCheckState() {
    if (!isChecked()) {
        turnedOn_ = true;
        setChecked(true);
    }
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    group_->setExclusive(true);
    const int top = 15;
    const int step = 14;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setGeometry(5, top + i * step, 59, step);
        group_->addButton(button, i);
        button->installEventFilter(this);
        items_.push_back(button);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (!on) return;
        UpdateTabStop();
        if (!signalsBlocked()) emit Click();
    });
    UpdateTabStop();
}

void TRadioGroup::UpdateTabStop() {
    const int stop = std::max(0, group_->checkedId());  // the first when none is selected
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->setFocusPolicy(static_cast<int>(i) == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event) {
    // An item that took the focus without being selected (pressed, then released off it) has
    // taken the tab stop from the selected one: give it back.
    if (event->type() == QEvent::FocusOut) UpdateTabStop();
    if (event->type() != QEvent::KeyPress) return QGroupBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int step = 0;
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right) step = 1;
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left) step = -1;
    const auto at = std::find(items_.begin(), items_.end(), watched);
    if (step == 0 || at == items_.end() || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QGroupBox::eventFilter(watched, event);
    const int count = static_cast<int>(items_.size());
    QRadioButton* next = items_[static_cast<std::size_t>((int(at - items_.begin()) + step + count) % count)];
    next->setFocus(Qt::OtherFocusReason);
    if (!next->isChecked()) next->click();
    return true;
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    const QSignalBlocker block(this);
    if (index >= 0 && index < static_cast<int>(items_.size())) {
        items_[static_cast<std::size_t>(index)]->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
    UpdateTabStop();
}

QRadioButton* TRadioGroup::Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

TImage::TImage(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!Picture.isNull()) painter.drawImage(0, 0, Picture);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

// The second press of a double click is a press too.
void TImage::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// ---------------------------------------------------------------- the window

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    if (qobject_cast<TWindowStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new TWindowStyle);
    Convert::SetDecimalSeparator(LocaleSeparator());
    CreateControls();
    FormCreate();
    ConnectEvents();
    installEventFilter(this);
    Repeats::Watch();
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vardin  V2.2"));
    setFont(WindowFont());
    setAutoFillBackground(true);
    setPalette(QApplication::palette());  // button face
    move(257, 107);
    // Designed 431 x 456; the resize rule's width already, so that showing needs no resize
    // before the window manager has framed the window (which would lose the frame-inclusive position).
    resize(430, kDesignedHeight);

    Image1 = Place(new TImage(this), "Image1", 0, 28, 50, 200);
    header = new QLabel(QStringLiteral("uuuu"), this);
    header->setObjectName(QStringLiteral("header"));
    header->setGeometry(0, 240, 28, 14);
    header->setFont(FixedFont());
    SetHint(header, "the column header is dependent on which voltage is choosen variable");

    Memo1 = Place(new TMemo(this), "Memo1", 0, 256, 417, 145);
    Memo1->setFont(FixedFont());
    Memo1->setPlainText(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetHint(Memo1, "dclick to  clear");
    Memo1->viewport()->installEventFilter(this);
    Memo1Csv = new MemoCsv(Memo1);

    PageControl1 = Place(new QTabWidget(this), "PageControl1", 56, 0, 361, 233);
    AutoFit = new QWidget;
    AutoFit->setObjectName(QStringLiteral("AutoFit"));
    Tune = new QWidget;
    Tune->setObjectName(QStringLiteral("Tune"));
    AboutSheet = new QWidget;
    AboutSheet->setObjectName(QStringLiteral("AboutSheet"));

    // AutoFit page, in tab order.
    QWidget* p = AutoFit;
    std::tie(Panel1, UHEdit, uhvar, Label1) =
        MakeVoltagePanel(p, "Panel1", 0, 25, "UHEdit", "5.000", "the upper voltage", "uhvar", "Label1", 8);
    std::tie(Panel4, ruedit, rufix, rudefault, rumin, rumax, Label4, Label8, Label7) = MakeResistorPanel(
        p, "Panel4", 40, "ru", "Label4", "Label8", "Label7", "set upper resistor value as fixed (left)");
    std::tie(Panel2, UMEdit, umvar, Label2) =
        MakeVoltagePanel(p, "Panel2", 92, 24, "UMEdit", "1.275", "the middle voltage", "umvar", "Label2", 4);
    umvar->setChecked(true);
    std::tie(Panel5, rledit, rlfix, rldefault, rlmin, rlmax, Label5, Label6, Label9) = MakeResistorPanel(
        p, "Panel5", 128, "rl", "Label5", "Label6", "Label9", "set lower resistor value as fixed (left)");
    std::tie(Panel3, ULEdit, ulvar, Label3) =
        MakeVoltagePanel(p, "Panel3", 184, 24, "ULEdit", "0.000", "the lower voltage", "ulvar", "Label3", 4);

    gobtn = MakeButton(p, "gobtn", 232, 180, 75, 25, "go");
    SetHint(gobtn, "calculate the divider");

    QStringList errorItems;
    for (const auto& item : ErrorItems::kItems) errorItems << QString::fromLatin1(item.text);
    ErrorGroup =
        Place(new TRadioGroup(QStringLiteral("Error"), errorItems, p), "ErrorGroup", 256, 0, 65, 105);
    ErrorGroup->SetItemIndex(3);
    SetHint(ErrorGroup, "the acceptable error, either fixed or variable");
    ErrorEdit = MakeEdit(p, "ErrorEdit", 256, 104, 65, 21, "5e-3");
    SetHint(ErrorEdit, "acceptable variable error voltage");

    ReiheSel = Place(new QComboBox(p), "ReiheSel", 256, 128, 65, 21);
    ReiheSel->setEditable(true);
    ReiheSel->setInsertPolicy(QComboBox::NoInsert);
    ReiheSel->setCompleter(nullptr);
    for (const auto& item : Divider::kSeriesItems) ReiheSel->addItem(QString::fromLatin1(item.text));
    ReiheSel->setEditText(QStringLiteral("E24"));
    SetHint(ReiheSel, "resistor values as selection");

    // Tune page, in tab order.
    p = Tune;
    FTHigh = MakeReadOnly(p, "FTHigh", 280, 0, 73, 21, "FTHigh");
    SetHint(FTHigh, "the upper bound = 100 times the parallel");
    FineTune = Place(new TTrackBar(Qt::Vertical, p), "FineTune", 224, 0, 49, 201);
    FineTune->setRange(0, 10);
    FineTune->setValue(10);
    FineTune->setInvertedAppearance(true);
    FineTune->setInvertedControls(true);
    FineTune->setSingleStep(1);
    FineTune->setPageStep(2);
    FineTune->setTickPosition(QSlider::TicksRight);
    FineTune->setTickInterval(1);
    SetHint(FineTune, "adjust the parallel resistor");
    FTLow = MakeReadOnly(p, "FTLow", 280, 184, 73, 21, "FTLow");
    SetHint(FTLow, "the lower bound = 10 times the parallel");
    FineTuneRes = MakeReadOnly(p, "FineTuneRes", 280, 88, 73, 21, "FineTuneRes");
    SetHint(FineTuneRes, "fine tune resistor = the parallel one");
    trledit = MakeEdit(p, "trledit", 0, 136, 64, 21, "trledit");
    truedit = MakeEdit(p, "truedit", 0, 40, 64, 21, "truedit");
    tuhedit = MakeEdit(p, "tuhedit", 0, 0, 64, 21, "tuhedit");
    tuledit = MakeEdit(p, "tuledit", 0, 184, 64, 21, "tuledit");
    tumedit = MakeEdit(p, "tumedit", 0, 88, 64, 21, "tumedit");
    tuhvar = MakeRadio(p, "tuhvar", 64, 0, 57, 17, "tuhvar");
    tumvar = MakeRadio(p, "tumvar", 64, 88, 57, 17, "tumvar");
    tulvar = MakeRadio(p, "tulvar", 64, 184, 57, 17, "tulvar");
    tuneresult = MakeReadOnly(p, "tuneresult", 128, 88, 64, 21, "tuneresult");
    SetHint(tuneresult, "the achieved voltage with the parallel one");
    truspin = Place(new TSpinButton(p), "truspin", 64, 40, 20, 25);
    trlspin = Place(new TSpinButton(p), "trlspin", 64, 136, 20, 25);
    truspin->setAccessibleName(QStringLiteral("upper resistor up/down"));
    trlspin->setAccessibleName(QStringLiteral("lower resistor up/down"));
    // Names for the controls that have neither a hint nor a telling caption.
    truedit->setAccessibleName(QStringLiteral("upper resistor"));
    trledit->setAccessibleName(QStringLiteral("lower resistor"));
    tuhedit->setAccessibleName(QStringLiteral("top voltage"));
    tumedit->setAccessibleName(QStringLiteral("tap voltage"));
    tuledit->setAccessibleName(QStringLiteral("bottom voltage"));
    tuhvar->setAccessibleName(QStringLiteral("top voltage is the result"));
    tumvar->setAccessibleName(QStringLiteral("tap voltage is the result"));
    tulvar->setAccessibleName(QStringLiteral("bottom voltage is the result"));
    Image1->setAccessibleName(QString::fromLatin1(kImageHint));

    // About page.
    p = AboutSheet;
    about = MakeButton(p, "about", 8, 8, 64, 25, "about");
    SetHint(about, "write the 'about' story to the memo below");
    web = MakeButton(p, "web", 8, 48, 64, 25, "web");
    SetHint(web, "call the browser and contact the home page of mevo");
    mail = MakeButton(p, "mail", 6, 88, 64, 25, "mail");
    SetHint(mail, "call the mail client and setup an mail to mevo");

    {
        const QSignalBlocker block(PageControl1);
        PageControl1->addTab(AutoFit, QStringLiteral("AutoFit"));
        PageControl1->addTab(Tune, QStringLiteral("Tune"));
        PageControl1->addTab(AboutSheet, QStringLiteral("About"));
        PageControl1->setCurrentWidget(Tune);  // as designed; FormCreate brings AutoFit to the front
    }
    setTabOrder(Memo1, PageControl1);
}

void TForm1::ConnectEvents() {
    auto guard = [this](void (TForm1::*handler)()) {
        return [this, handler] { ErrorBox::Guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(gobtn, &QPushButton::clicked, this, guard(&TForm1::gobtnClick));
    connect(rufix, &QCheckBox::clicked, this, guard(&TForm1::rufixClick));
    connect(rlfix, &QCheckBox::clicked, this, guard(&TForm1::rlfixClick));
    connect(rudefault, &QPushButton::clicked, this, guard(&TForm1::rudefaultClick));
    connect(rldefault, &QPushButton::clicked, this, guard(&TForm1::rldefaultClick));
    connect(uhvar, &TRadioButton::Click, this, guard(&TForm1::uhvarClick));
    connect(umvar, &TRadioButton::Click, this, guard(&TForm1::umvarClick));
    connect(ulvar, &TRadioButton::Click, this, guard(&TForm1::ulvarClick));
    connect(ErrorGroup, &TRadioGroup::Click, this, guard(&TForm1::ErrorGroupClick));
    connect(ReiheSel, &QComboBox::activated, this, guard(&TForm1::ReiheSelChange));
    connect(ReiheSel->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typed text leaves no item selected.
        QLineEdit* edit = ReiheSel->lineEdit();
        const int cursor = edit->cursorPosition();
        {
            const QSignalBlocker block(ReiheSel);
            ReiheSel->setCurrentIndex(-1);
            ReiheSel->setEditText(text);
        }
        edit->setCursorPosition(cursor);
        ErrorBox::Guarded([this] { ReiheSelChange(); });
    });

    connect(Image1, &TImage::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                ErrorBox::Guarded([&] { Image1MouseDown(button, shift, x, y); });
            });
    connect(PageControl1, &QTabWidget::currentChanged, this, guard(&TForm1::PageControl1Change));
    connect(FineTune, &QSlider::valueChanged, this, guard(&TForm1::FineTuneChange));
    connect(tuhvar, &TRadioButton::Click, this, guard(&TForm1::tuhvarClick));
    connect(tumvar, &TRadioButton::Click, this, guard(&TForm1::tumvarClick));
    connect(tulvar, &TRadioButton::Click, this, guard(&TForm1::tulvarClick));
    truspin->OnUpClick = [this] { truspinUpClick(); };
    truspin->OnDownClick = [this] { truspinDownClick(); };
    trlspin->OnUpClick = [this] { trlspinUpClick(); };
    trlspin->OnDownClick = [this] { trlspinDownClick(); };

    connect(about, &QPushButton::clicked, this, guard(&TForm1::aboutClick));
    connect(web, &QPushButton::clicked, this, guard(&TForm1::webClick));
    connect(mail, &QPushButton::clicked, this, guard(&TForm1::mailClick));
}

float TForm1::ReadReal(const QLineEdit* edit) const {
    return Extended::Store(Convert::StrToFloat(edit->text().toStdString()));
}

void TForm1::WriteReal(QLineEdit* edit, float value) const {
    edit->setText(QString::fromStdString(Convert::FloatToStr(value)));
}

// ---------------------------------------------------------------- start-up, resize, memo

void TForm1::FormCreate() {
    uhvar->setText(QStringLiteral("variable"));
    rufix->setText(QStringLiteral("fixed"));
    umvar->setText(QStringLiteral("variable"));
    rlfix->setText(QStringLiteral("fixed"));
    ulvar->setText(QStringLiteral("variable"));
    rumin->setText(QStringLiteral("1"));
    rumax->setText(QStringLiteral("10e6"));
    rlmin->setText(QStringLiteral("1"));
    rlmax->setText(QStringLiteral("10e6"));
    {
        const QSignalBlocker block(ReiheSel);
        ReiheSel->setCurrentIndex(2);
    }
    W.Reihe = 2;
    W.Tol = 0.01f;
    Memo1->clear();
    W.MaxErr = 0.01f;
    W.ParSel = 0;
    DrawSchematic(0);
    truedit->setText(QStringLiteral("1000"));
    trledit->setText(QStringLiteral("1000"));
    {
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentWidget(AutoFit);
    }
    header->setText(QStringLiteral("click go to calculate the values"));
    header->adjustSize();
}

QSize TForm1::FrameExtra() const {
    if (!isWindow()) return {0, 0};
    const QSize extra = frameGeometry().size() - geometry().size();
    const auto plausible = [](int value, int most) { return value >= 0 && value <= most ? value : 0; };
    return {plausible(extra.width(), kMaxFrameWidth), plausible(extra.height(), kMaxFrameHeight)};
}

void TForm1::FormResize() {
    const QSize extra = FrameExtra();
    appliedExtra_ = extra;
    const int clientWidth = 430 - extra.width();
    const int minClientHeight = 400 - extra.height();
    if (isWindow()) {
        // A Wayland compositor dictates the size of a maximised or full-screen window, and a client
        // that commits another one is disconnected. So the size is taken as it comes and the state
        // is undone; the rule applies again once the window is back to normal.
        const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        if (wayland && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            QTimer::singleShot(0, this, [this] {
                setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
            });
            Memo1->resize(Memo1->width(), height() - Memo1->y() - 5);
            return;
        }
        // Constraints let the window manager hold the rule while the frame is dragged. On Wayland a
        // maximum width would also bound the compositor's maximised size, so there the width is
        // held by the resize below only.
        const int maxWidth = wayland ? QWIDGETSIZE_MAX : clientWidth;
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
            if (height() == kDesignedHeight)
                clientHeight = std::max(kDesignedHeight - extra.height(), minClientHeight);
        }
        if (width() != clientWidth || height() != clientHeight) resize(clientWidth, clientHeight);
        if (firstFrame && !wayland) FitOnScreen(QSize(clientWidth, clientHeight) + extra);
    }
    Memo1->resize(Memo1->width(), height() - Memo1->y() - 5);
}

void TForm1::FitOnScreen(const QSize& outer) {
    // Where the designed position puts part of the frame off the screen (a large scale factor), the
    // window moves just enough to lie on the available area; an axis it cannot fit on starts at the
    // area's edge.
    const QRect area = screen()->availableGeometry();
    const auto fit = [](int at, int size, int start, int length) {
        return size > length ? start : std::clamp(at, start, start + length - size);
    };
    const QPoint at = frameGeometry().topLeft();
    const QPoint to(fit(at.x(), outer.width(), area.left(), area.width()),
                    fit(at.y(), outer.height(), area.top(), area.height()));
    if (to != at) move(to);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ErrorBox::Guarded([this] { Memo1DblClick(); });
        return true;
    }
    if (watched == this && event->type() == QEvent::Move && FrameExtra() != appliedExtra_) {
        // The frame's size is known once the window manager has framed the window.
        QTimer::singleShot(0, this, [this] { FormResize(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Memo1DblClick() { Memo1->clear(); }

// ---------------------------------------------------------------- AutoFit

void TForm1::gobtnClick() {
    Memo1Csv->Invalidate();
    Memo1->clear();
    W.Uh = ReadReal(UHEdit);
    W.Um = ReadReal(UMEdit);
    W.Ul = ReadReal(ULEdit);
    if (!Divider::VoltageOrderOk(W.Uh, W.Um, W.Ul)) {
        ErrorBox::Current().Confirm(QStringLiteral("Confirm"), QStringLiteral("Voltages out of range"));
        return;
    }
    W.RlMin = ReadReal(rlmin);
    W.RlMax = ReadReal(rlmax);
    W.RuMin = ReadReal(rumin);
    W.RuMax = ReadReal(rumax);
    if (rufix->isChecked()) W.Ru = ReadReal(ruedit);
    if (rlfix->isChecked()) W.Rl = ReadReal(rledit);
    if (ErrorGroup->ItemIndex() == ErrorItems::kElse) W.MaxErr = ReadReal(ErrorEdit);

    Divider::Variable variable;
    if (umvar->isChecked()) {
        variable = Divider::Variable::Middle;
    } else if (uhvar->isChecked()) {
        variable = Divider::Variable::Top;
    } else if (ulvar->isChecked()) {
        variable = Divider::Variable::Bottom;
    } else {
        return;
    }
    header->setText(QString::fromLatin1(Divider::HeaderCaption(variable)));
    header->adjustSize();
    Memo1Csv->Begin(W, variable);

    // Lines are collected and shown in one edit; a fault shows those made so far. They go
    // into the document a block of kLinesPerBlock at a time, joined by line separators:
    // QTextDocument spends about 2 us on each block, so a block per line would cost four
    // times the search itself. The text reads back with one '\n' per line.
    constexpr int kLinesPerBlock = 16;
    QString text;
    int lines = 0;
    auto flush = [&] {
        if (lines > 0) AppendLines(Memo1, text);
        text.clear();
        lines = 0;
    };
    try {
        Divider::Search(W, variable, {rufix->isChecked(), rlfix->isChecked()},
                        Divider::PairSink([&](const Divider::ListedPair& pair) {
                            if (lines > 0) {
                                text +=
                                    lines % kLinesPerBlock == 0 ? QChar(u'\n') : QChar(QChar::LineSeparator);
                            }
                            text += QLatin1String(pair.line.data(), static_cast<qsizetype>(pair.line.size()));
                            ++lines;
                            Memo1Csv->Add(pair);
                        }));
    } catch (...) {
        flush();
        Memo1Csv->Finish();
        throw;
    }
    flush();
    Memo1Csv->Finish();
}

void TForm1::rufixClick() {
    const bool fixed = rufix->isChecked();
    rumin->setEnabled(!fixed);
    rumax->setEnabled(!fixed);
    ruedit->setEnabled(fixed);
}

void TForm1::rlfixClick() {
    const bool fixed = rlfix->isChecked();
    rlmin->setEnabled(!fixed);
    rlmax->setEnabled(!fixed);
    rledit->setEnabled(fixed);
}

void TForm1::rudefaultClick() {
    rumin->setText(QStringLiteral("1"));
    rumax->setText(QStringLiteral("10e6"));
}

void TForm1::rldefaultClick() {
    rlmin->setText(QStringLiteral("1"));
    rlmax->setText(QStringLiteral("10e6"));
}

// The clicked button sets the other two to the opposite of its own state, then reads its voltage.
void TForm1::ChooseVariable(const TRadioButton* own, TRadioButton* first, TRadioButton* second,
                            const QLineEdit* edit, float& voltage) {
    first->setChecked(!own->isChecked());
    second->setChecked(!own->isChecked());
    voltage = ReadReal(edit);
}

void TForm1::uhvarClick() { ChooseVariable(uhvar, ulvar, umvar, UHEdit, W.Uh); }

void TForm1::umvarClick() { ChooseVariable(umvar, ulvar, uhvar, UMEdit, W.Um); }

void TForm1::ulvarClick() { ChooseVariable(ulvar, uhvar, umvar, ULEdit, W.Ul); }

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
    if (index < 0 || index >= static_cast<int>(Divider::kSeriesItems.size())) return;
    const auto& item = Divider::kSeriesItems[static_cast<std::size_t>(index)];
    W.Reihe = item.reihe;
    W.Tol = item.tol;
}

// ---------------------------------------------------------------- schematic

void TForm1::DrawSchematic(std::uint8_t selection) {
    QImage& picture = Image1->Picture;
    if (picture.isNull()) {
        picture = QImage(50, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
    }
    Canvas c(picture);
    c.Color(qRgb(255, 255, 255));
    c.Rectangle(0, 0, 49, 199);
    c.Color(qRgb(0, 0, 0));
    switch (selection) {
        case 1:  // lower resistor paralleled
            c.Stroke({{25, 5}, {25, 30}});
            c.Box(20, 30, 30, 70);
            c.Stroke({{25, 70}, {25, 125}});
            c.Stroke({{15, 130}, {15, 125}, {35, 125}, {35, 130}});
            c.Box(10, 130, 20, 170);
            c.Box(30, 130, 40, 170);
            c.Stroke({{15, 170}, {15, 175}, {35, 175}, {35, 170}});
            c.Stroke({{25, 175}, {25, 195}});
            break;
        case 2:  // upper resistor paralleled
            c.Stroke({{25, 5}, {25, 25}});
            c.Stroke({{15, 30}, {15, 25}, {35, 25}, {35, 30}});
            c.Box(10, 30, 20, 70);
            c.Box(30, 30, 40, 70);
            c.Stroke({{15, 70}, {15, 75}, {35, 75}, {35, 70}});
            c.Stroke({{25, 75}, {25, 130}});
            c.Box(20, 130, 30, 170);
            c.Stroke({{25, 170}, {25, 195}});
            break;
        default:  // plain divider
            c.Stroke({{25, 5}, {25, 30}});
            c.Box(20, 30, 30, 70);
            c.Stroke({{25, 70}, {25, 130}});
            c.Box(20, 130, 30, 170);
            c.Stroke({{25, 170}, {25, 195}});
            break;
    }
    Image1->update();
}

// ---------------------------------------------------------------- Tune

float TForm1::Parallel(float a, float b) { return Tune::Parallel(a, b); }

void TForm1::FillParTable() { Tune::FillLadder(W, FineTune->maximum()); }

void TForm1::SetFineTuneMax(int maximum) {
    const int before = FineTune->value();
    {
        const QSignalBlocker block(FineTune);
        FineTune->setMaximum(maximum);
    }
    if (FineTune->value() != before) FineTuneChange();  // the thumb was pulled down
}

void TForm1::CheckFromCode(TRadioButton* button, bool checked, void (TForm1::*click)()) {
    const bool before = button->isChecked();
    button->setChecked(checked);
    if (checked && !before) (this->*click)();
}

void TForm1::Image1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int y) {
    if (PageControl1->currentWidget() != Tune) return;
    if (rufix->isChecked()) W.Ru = ReadReal(ruedit);
    if (rlfix->isChecked()) W.Rl = ReadReal(rledit);
    SetFineTuneMax(W.Reihe == 0 ? 6 : W.Reihe == 1 ? 12 : 24);

    const bool upper = 30 < y && y < 70;
    const bool lower = 130 < y && y < 170;
    if (W.ParSel == 0) {
        if (upper)
            W.ParSel = 2;
        else if (lower)
            W.ParSel = 1;
    } else if (W.ParSel == 1) {
        if (lower) W.ParSel = 0;
    } else if (W.ParSel == 2) {
        if (upper) W.ParSel = 0;
    }
    DrawSchematic(W.ParSel);

    if (W.ParSel == 1 || W.ParSel == 2) {
        const float r = W.ParSel == 1 ? W.Rl : W.Ru;
        W.ParLow = Extended::Store(Extended::CheckedReal(10) * r);
        FTLow->setText(QString::fromStdString(MyStrings::FloatToEng(3, 8, true, W.ParLow)));
        W.ParHigh = Extended::Store(Extended::CheckedReal(100) * r);
        FTHigh->setText(QString::fromStdString(MyStrings::FloatToEng(3, 8, true, W.ParHigh)));
    }
    FillParTable();
}

void TForm1::PageControl1Change() {
    QWidget* page = PageControl1->currentWidget();
    if (page == Tune) {
        Image1Hint = QString::fromLatin1(kImageHint);
        Image1ShowHint = true;
        Image1->setToolTip(Image1Hint);
        Image1->setToolTipDuration(kHintShownMs);
        W.Ru = ReadReal(truedit);
        W.Rl = ReadReal(trledit);
        WriteReal(truedit, W.Ru);
        WriteReal(trledit, W.Rl);
        tuledit->setText(ULEdit->text());
        tuhedit->setText(UHEdit->text());
        tumedit->setText(UMEdit->text());
        tuhvar->setText(QStringLiteral("var"));
        tumvar->setText(QStringLiteral("var"));
        tulvar->setText(QStringLiteral("var"));
        CheckFromCode(tuhvar, uhvar->isChecked(), &TForm1::tuhvarClick);
        CheckFromCode(tumvar, umvar->isChecked(), &TForm1::tumvarClick);
        CheckFromCode(tulvar, ulvar->isChecked(), &TForm1::tulvarClick);
        W.Uh = ReadReal(tuhedit);
        W.Um = ReadReal(tumedit);
        W.Ul = ReadReal(tuledit);
        W.Ru = ReadReal(truedit);
        W.Rl = ReadReal(trledit);
    } else if (page == AutoFit) {
        W.ParSel = 0;
        DrawSchematic(0);
        Image1Hint = QString::fromLatin1(kImageHint);
        Image1ShowHint = false;
        Image1->setToolTip(QString());
    }
}

void TForm1::FineTuneChange() {
    W.Uh = ReadReal(tuhedit);
    W.Um = ReadReal(tumedit);
    W.Ul = ReadReal(tuledit);
    W.Ru = ReadReal(truedit);
    W.Rl = ReadReal(trledit);
    W.ParR = W.ParTable[static_cast<std::size_t>(FineTune->value())];
    FineTuneRes->setText(QString::fromStdString(MyStrings::FloatToEng(3, 8, true, W.ParR)));
    const float u = Tune::TunedVoltage(W, tuhvar->isChecked(), tumvar->isChecked(), tulvar->isChecked());
    tuneresult->setText(QString::fromStdString(MyStrings::FloatToEng(3, 8, true, u)));
}

void TForm1::tuhvarClick() {
    ChooseVariable(tuhvar, tulvar, tumvar, tuhedit, W.Uh);
    tuneresult->move(tuneresult->x(), tuhedit->y());
}

void TForm1::tumvarClick() {
    ChooseVariable(tumvar, tulvar, tuhvar, tumedit, W.Um);
    tuneresult->move(tuneresult->x(), tumedit->y());
}

void TForm1::tulvarClick() {
    ChooseVariable(tulvar, tuhvar, tumvar, tuledit, W.Ul);
    tuneresult->move(tuneresult->x(), tuledit->y());
}

void TForm1::truspinUpClick() {
    W.Ru = Resistor::StepUp(W.Reihe, W.Ru);
    WriteReal(truedit, W.Ru);
}

void TForm1::truspinDownClick() {
    W.Ru = Resistor::StepDown(W.Reihe, W.Ru);
    WriteReal(truedit, W.Ru);
}

void TForm1::trlspinUpClick() {
    W.Rl = Resistor::StepUp(W.Reihe, W.Rl);
    WriteReal(trledit, W.Rl);
}

void TForm1::trlspinDownClick() {
    W.Rl = Resistor::StepDown(W.Reihe, W.Rl);
    WriteReal(trledit, W.Rl);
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
        QString::fromLatin1(kHomePage),
        QString(),
        QStringLiteral("dclick to clear"),
    };
    AppendLines(Memo1, story.join(QLatin1Char('\n')));
}

void TForm1::webClick() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage))); }

void TForm1::mailClick() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(kMailAddress)));
}
