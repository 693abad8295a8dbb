// SPDX-License-Identifier: MIT
// The main window: the AutoFit, Tune and About pages around one result memo.
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "Divider.h"
#include "Memo.h"
#include "MemoCsv.h"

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

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class TSpinButton;

// A radio button whose Click fires only when the user turns it on; clicking it
// while it is on leaves it on and fires nothing. Exclusivity is left to the handlers.
class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void nextCheckState() override;

private:
    bool turnedOn_ = false;
};

// A group box of exclusive radio buttons with an item index (-1: none selected). It is one
// stop in the tab order, on the selected item (the first when none is); the arrow keys select
// the next or previous item, round the ends.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int index);  // from code: raises no Click
    QRadioButton* Item(int index) const;

signals:
    void Click();  // the user selected another item

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateTabStop();
    QButtonGroup* group_;
    std::vector<QRadioButton*> items_;
};

// The schematic's picture: shows a 50 x 200 image and reports every mouse press.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    QImage Picture;

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Working values shared by the pages.
    Divider::WorkingValues W;

    // Directly on the window.
    TImage* Image1;
    QLabel* header;
    TMemo* Memo1;
    MemoCsv* Memo1Csv;  // Memo1's CSV context menu over the last search's pairs
    QTabWidget* PageControl1;
    QWidget* AutoFit;
    QWidget* Tune;
    QWidget* AboutSheet;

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

    // The schematic's hint, shown only while the Tune page is in front.
    QString Image1Hint;
    bool Image1ShowHint = false;

    static const char* const kHomePage;
    static const char* const kMailAddress;

    void DrawSchematic(std::uint8_t selection);
    void FillParTable();
    static float Parallel(float a, float b);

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectEvents();
    float ReadReal(const QLineEdit* edit) const;
    void WriteReal(QLineEdit* edit, float value) const;
    void SetFineTuneMax(int maximum);
    void CheckFromCode(TRadioButton* button, bool checked, void (TForm1::*click)());
    void ChooseVariable(const TRadioButton* own, TRadioButton* first, TRadioButton* second,
                        const QLineEdit* edit, float& voltage);
    void ApplySizeRule();
    QSize FrameExtra() const;
    void FitOnScreen(const QSize& outer);
    QSize appliedExtra_;
    bool framed_ = false;
};

// The application's one main window, created by the program block.
extern TForm1* Form1;
