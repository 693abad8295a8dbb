// SPDX-License-Identifier: MIT
// Makes the window's controls on one parent, each under its object name at its designed place,
// and the two kinds of rows on the AutoFit page.
#pragma once

#include <QString>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TRadioButton;

// A voltage row: the box, its "variable" button and the unit label, on a panel of their own.
struct VoltageRow {
    QFrame* panel;
    QLineEdit* edit;
    TRadioButton* var;
    QLabel* unit;
};

// A resistor row: the fixed value, its check box, the default button and the two bounds with
// their labels.
struct ResistorRow {
    QFrame* panel;
    QLineEdit* edit;
    QCheckBox* fix;
    QPushButton* reset;
    QLineEdit* min;
    QLineEdit* max;
    QLabel* ohm;
    QLabel* minLabel;
    QLabel* maxLabel;
};

class FormBuilder {
public:
    explicit FormBuilder(QWidget* parent) : parent_(parent) {}

    // How long a hint stays up (ms).
    static constexpr int kHintShownMs = 2500;
    // The hint is the tool tip and the accessible description.
    static void SetHint(QWidget* w, const char* hint);

    // Names w and gives it its geometry.
    template <class W>
    static W* Place(W* w, const char* name, int left, int top, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(left, top, width, height);
        return w;
    }

    // The controls; those given a hint show it.
    QFrame* Panel(const char* name, int left, int top, int width, int height) const;
    QLineEdit* Edit(const char* name, int left, int top, int width, int height, const char* text,
                    const char* hint = nullptr) const;
    QLineEdit* ReadOnly(const char* name, int left, int top, int width, int height, const char* text,
                        const char* hint = nullptr) const;
    QLabel* Label(const char* name, int left, int top, const char* caption) const;  // sized to fit
    QPushButton* Button(const char* name, int left, int top, int width, int height, const char* caption,
                        const char* hint = nullptr) const;
    TRadioButton* Radio(const char* name, int left, int top, int width, int height, const char* caption,
                        const char* hint = nullptr) const;

    // The row's radio button is captioned with its name until the window sets its text; the
    // edit's text is a number whose decimal point is written as separator.
    VoltageRow Voltage(const char* panelName, int top, int height, const char* editName, const char* text,
                       const char* editHint, const char* radioName, const char* labelName, int labelTop,
                       char separator) const;
    // The row's controls are named prefix + "edit", "fix", "default", "min", "max".
    ResistorRow Resistor(const char* panelName, int top, const std::string& prefix, const char* ohmName,
                         const char* minName, const char* maxName, const char* fixHint) const;

private:
    QWidget* parent_;
};
