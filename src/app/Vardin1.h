// SPDX-License-Identifier: MIT
// The main window: the AutoFit, Tune, About and Circuit pages around one result memo, and the
// Combine page with a memo of its own.
#pragma once

#include <QByteArray>
#include <QFrame>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "Combine.h"
#include "Controls.h"
#include "Divider.h"
#include "Memo.h"
#include "MemoPairs.h"

// The error group's items and the accepted error each sets; the last one ("else")
// takes its value from ErrorEdit.
namespace ErrorItems {
struct Item {
    const char* text;
    float maxErr;
};
inline constexpr int kElse = 5;
inline constexpr std::array<Item, 6> kItems{{
    {"10 V", 10.0f},
    {"1 V", 1.0f},
    {"100 mV", 0.1f},
    {"10 mV", 0.01f},
    {"1 mV", 0.001f},
    {"else", 0.0f},
}};
}  // namespace ErrorItems

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class QSlider;
class QTabWidget;
class TSpinButton;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The window's texts write and read numbers with the locale's decimal separator as the window
    // is made (AppSetup::LocaleSeparator), or with the one given.
    explicit TForm1(QWidget* parent = nullptr);
    explicit TForm1(char separator, QWidget* parent = nullptr);
    ~TForm1() override;

    char Separator() const { return separator_; }

    // Working values shared by the pages.
    Divider::WorkingValues W;

    // Directly on the window.
    TImage* Image1;
    QLabel* header;
    TMemo* Memo1;
    MemoPairs* Memo1Pairs;  // Memo1's menu over the last search's pairs: the CSV and the plot window
    QTabWidget* PageControl1;
    QWidget* AutoFit;
    QWidget* Tune;
    QWidget* AboutSheet;
    QWidget* CircuitSheet;
    QWidget* CombineSheet;

    // AutoFit page.
    QFrame* Panel1;
    QLineEdit* UHEdit;
    TRadioButton* uhvar;
    QLabel* Label1;
    QFrame* Panel4;
    QLineEdit* ruedit;
    QCheckBox* rufix;
    QPushButton* rudefault;
    QLineEdit* rumin;
    QLineEdit* rumax;
    QLabel* Label4;
    QLabel* Label8;
    QLabel* Label7;
    QFrame* Panel2;
    QLineEdit* UMEdit;
    TRadioButton* umvar;
    QLabel* Label2;
    QFrame* Panel5;
    QLineEdit* rledit;
    QCheckBox* rlfix;
    QPushButton* rldefault;
    QLineEdit* rlmin;
    QLineEdit* rlmax;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label9;
    QFrame* Panel3;
    QLineEdit* ULEdit;
    TRadioButton* ulvar;
    QLabel* Label3;
    QPushButton* gobtn;
    TRadioGroup* ErrorGroup;
    QLineEdit* ErrorEdit;
    QComboBox* ReiheSel;

    // Tune page.
    QLineEdit* FTHigh;
    QSlider* FineTune;
    QLineEdit* FTLow;
    QLineEdit* FineTuneRes;
    QLineEdit* trledit;
    QLineEdit* truedit;
    QLineEdit* tuhedit;
    QLineEdit* tuledit;
    QLineEdit* tumedit;
    TRadioButton* tuhvar;
    TRadioButton* tumvar;
    TRadioButton* tulvar;
    QLineEdit* tuneresult;
    TSpinButton* truspin;
    TSpinButton* trlspin;

    // About page.
    QPushButton* about;
    QPushButton* web;
    QPushButton* mail;

    // Circuit page: an empty box is a term not used; all empty and unchecked, the bare divider.
    QLineEdit* LoadEdit;
    QLineEdit* TapCurrentEdit;
    QLineEdit* TotalMinEdit;
    QLineEdit* TotalMaxEdit;
    QLineEdit* CurrentMinEdit;
    QLineEdit* CurrentMaxEdit;
    QLineEdit* MaxPowerEdit;
    QLineEdit* VoltageTolEdit;
    QCheckBox* WorstCaseCheck;

    // Combine page: one value from two or three members of the AutoFit page's series between
    // kCombineMin and kCombineMax.
    static constexpr float kCombineMin = 1.0f;
    static constexpr float kCombineMax = 10e6f;
    QLineEdit* TargetEdit;
    QComboBox* PartsSel;     // "2", "3"
    QComboBox* TopologySel;  // "any", "series", "parallel", "mixed"
    QLineEdit* CombineErrorEdit;
    QLabel* CombineSeriesLabel;
    QPushButton* CombineBtn;
    TMemo* CombineMemo;

    // The schematic's hint: its tool tip from when the Tune page comes to the front until the
    // AutoFit page does (the About page keeps it).
    QString Image1Hint;

    void DrawSchematic(std::uint8_t selection);
    void FillParTable();
    static float Parallel(float a, float b);

    // The Circuit page's terms, read with the window's decimal separator; a box that holds no such
    // term throws, naming it.
    Divider::Circuit ReadCircuit() const;
    // The options the last search of "go" ran with (the default ones before the first).
    const Divider::SearchOptions& LastSearch() const { return lastSearch_; }

    // The Combine page's inputs as its search takes them; a box that holds no such number throws,
    // naming it.
    Combine::Request ReadCombine() const;
    // The combinations CombineMemo lists as CSV ('.' in numbers, ',' between fields); the header
    // alone before the first search.
    QByteArray CombineCsv() const;
    // CombineMemo's context menu: the standard one and "Copy as CSV", enabled while the memo shows
    // the last search unchanged. The caller owns it.
    QMenu* CreateCombineMenu();

public slots:
    void FormCreate();
    void FormResize();
    void Memo1DblClick();

    void gobtnClick();
    void rufixClick();
    void rlfixClick();
    void rudefaultClick();
    void rldefaultClick();
    void uhvarClick();
    void umvarClick();
    void ulvarClick();
    void ErrorGroupClick();
    void ReiheSelChange();

    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void PageControl1Change();
    void FineTuneChange();
    void tuhvarClick();
    void tumvarClick();
    void tulvarClick();
    void truspinUpClick();
    void truspinDownClick();
    void trlspinUpClick();
    void trlspinDownClick();

    void aboutClick();
    void webClick();
    void mailClick();

    void CircuitChange();

    void CombineBtnClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const char separator_;

    void CreateControls();
    void CreateAutoFitPage();
    void CreateSeriesSelector();  // ReiheSel, on the AutoFit page
    void CreateTunePage();
    void CreateAboutPage();
    void CreateCircuitPage();
    void CreateCombinePage();
    void NameControls();  // the accessible names
    void ConnectEvents();

    // Every handler Qt enters runs through Run, the error guard: a fault ends the handler,
    // every repeat in progress stops (Repeats::StopAll), and then the one error box shows.
    void Run(const std::function<void()>& handler);
    template <class Sender, class Signal>
    void On(Sender* sender, Signal signal, void (TForm1::*handler)());
    void ReiheSelEdited(const QString& text);

    float ReadReal(const QLineEdit* edit) const;
    void WriteReal(QLineEdit* edit, float value) const;
    void SetFineTuneMax(int maximum);
    void CheckFromCode(TRadioButton* button, bool checked, void (TForm1::*click)());
    void ChooseVariable(const TRadioButton* own, TRadioButton* first, TRadioButton* second,
                        const QLineEdit* edit, float& voltage);
    void ChooseTuneVariable(const TRadioButton* own, TRadioButton* first, TRadioButton* second,
                            const QLineEdit* edit, float& voltage);
    void ReadTuneBoxes();     // the Tune page's voltages and resistors into W
    bool ReadAutoFitBoxes();  // the AutoFit page's inputs into W; false where the voltages are out of order
    void ShowFixed(const QCheckBox* fix, QLineEdit* edit, QLineEdit* min, QLineEdit* max);
    void SetDefaultBounds(QLineEdit* min, QLineEdit* max);
    void StepResistor(float (*step)(std::uint8_t, float), float& value, QLineEdit* edit);
    std::array<QLineEdit*, 8> CircuitEdits() const;
    bool ReadTerm(const QLineEdit* edit, float& value, bool percent = false) const;
    bool ReadPageTerm(const char* page, const QLineEdit* edit, float& value, bool percent) const;
    bool ReadPositiveTerm(const QLineEdit* edit, float& value) const;
    void ReadBounds(const QLineEdit* min, const QLineEdit* max, float& low, float& high) const;
    float TunedVoltage() const;
    void ShowCombineSeries();
    void ShowCombineMenu(const QPoint& pos);
    void ApplySizeRule();
    QSize FrameExtra() const;
    void FitOnScreen(const QSize& outer);
    Divider::SearchOptions lastSearch_;
    std::vector<Combine::Combination> combinations_;  // CombineMemo's, while combinationsShown_
    bool combinationsShown_ = false;
    QSize appliedExtra_;
    bool framed_ = false;
};

// The application's one main window, created by the program block.
extern TForm1* Form1;
