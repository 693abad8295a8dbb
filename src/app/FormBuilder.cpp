// SPDX-License-Identifier: MIT
#include "FormBuilder.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Button.h"
#include "Controls.h"
#include "TextMenu.h"

namespace {

// Creates Qt controls on one parent, giving each its object name, position and optional hint. The
// simple makers are the building blocks of the two row makers, which first create a panel and then
// a second builder on it, so that the positions inside a row count from the panel's corner. The
// widgets belong to their Qt parent; the returned pointers and row structs only refer to them.
template <class W>
W* Hinted(W* w, const char* hint) {
    if (hint != nullptr) FormBuilder::SetHint(w, hint);
    return w;
}

}  // namespace

// Expects a string, not null; Hinted does the null check for the makers whose hint is optional.
void FormBuilder::SetHint(QWidget* w, const char* hint) {
    w->setToolTip(QString::fromUtf8(hint));
    w->setToolTipDuration(kHintShownMs);
    w->setAccessibleDescription(QString::fromUtf8(hint));
}

QFrame* FormBuilder::Panel(const char* name, int left, int top, int width, int height) const {
    auto* panel = Place(new QFrame(parent_), name, left, top, width, height);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

QLineEdit* FormBuilder::Edit(const char* name, int left, int top, int width, int height, const char* text,
                             const char* hint) const {
    auto* edit = Place(new QLineEdit(parent_), name, left, top, width, height);
    edit->setText(QString::fromUtf8(text));
    // Done here so that ReadOnly and both row makers, which all create their boxes through Edit,
    // get the same menu.
    TextMenu::Install(edit);
    return Hinted(edit, hint);
}

QLineEdit* FormBuilder::ReadOnly(const char* name, int left, int top, int width, int height, const char* text,
                                 const char* hint) const {
    QLineEdit* edit = Edit(name, left, top, width, height, text, hint);
    edit->setReadOnly(true);
    return edit;
}

// Does not go through Place, because a label has no designed size: adjustSize takes it from the
// caption and the font in force at this moment. A caption changed later needs another adjustSize.
QLabel* FormBuilder::Label(const char* name, int left, int top, const char* caption) const {
    auto* label = new QLabel(QString::fromUtf8(caption), parent_);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* FormBuilder::Button(const char* name, int left, int top, int width, int height,
                                 const char* caption, const char* hint) const {
    auto* button = Place(new TButton(QString::fromUtf8(caption), parent_), name, left, top, width, height);
    // Inside a QDialog, Qt makes push buttons auto-default, and Enter pressed in another control
    // could then click one of them.
    button->setAutoDefault(false);
    return Hinted(button, hint);
}

TRadioButton* FormBuilder::Radio(const char* name, int left, int top, int width, int height,
                                 const char* caption, const char* hint) const {
    auto* radio = Place(new TRadioButton(parent_), name, left, top, width, height);
    radio->setText(QString::fromUtf8(caption));
    return Hinted(radio, hint);
}

// Only top and height place the row itself, at the left edge and 161 wide; labelTop counts from
// the panel's top.
VoltageRow FormBuilder::Voltage(const char* panelName, int top, int height, const char* editName,
                                const char* text, const char* editHint, const char* radioName,
                                const char* labelName, int labelTop, char separator) const {
    VoltageRow row{};
    row.panel = Panel(panelName, 0, top, 161, height);
    const FormBuilder on(row.panel);
    row.edit = on.Edit(editName, 0, 1, 49, 21, text, editHint);
    // The designed number reads back under the window's decimal separator.
    QString number = row.edit->text();
    // Callers pass the text with a point: "3.3" with separator ',' becomes "3,3". Every point is
    // replaced, so the text must be a plain number without grouping.
    number.replace(QLatin1Char('.'), QLatin1Char(separator));
    row.edit->setText(number);
    row.var = on.Radio(radioName, 80, 2, 73, 17, radioName, "choose one of the voltages to be variable");
    row.unit = on.Label(labelName, 56, labelTop, "V");
    return row;
}

// The prefix decides the object names, and other code finds the controls by them: with "ru" the
// box is "ruedit" and the check box "rufix". A changed suffix here must be changed in the
// AccessibleNames table too.
ResistorRow FormBuilder::Resistor(const char* panelName, int top, const std::string& prefix,
                                  const char* ohmName, const char* minName, const char* maxName,
                                  const char* fixHint) const {
    // Returns a temporary string. The c_str() pointers taken from it below last until the end of
    // their statement, which is enough because the makers copy the text into a QString.
    const auto name = [&](const char* suffix) { return prefix + suffix; };
    ResistorRow row{};
    row.panel = Panel(panelName, 0, top, 249, 41);
    const FormBuilder on(row.panel);
    row.edit = on.Edit(name("edit").c_str(), 2, 10, 49, 21, "1e3", "fixed resistor");
    // Matches the check box, which starts unchecked. The text "1e3" has no decimal point, so this
    // row needs no separator.
    row.edit->setEnabled(false);
    row.fix = Hinted(Place(new QCheckBox(QString::fromStdString(name("fix")), row.panel), name("fix").c_str(),
                           80, 1, 49, 17),
                     fixHint);
    row.reset = on.Button(name("default").c_str(), 80, 18, 49, 17, "default", "reset to default values");
    // The bounds start with their own object names as text, such as "rumin", so real numbers must
    // be set before they are read.
    row.min =
        on.Edit(name("min").c_str(), 136, 16, 49, 21, name("min").c_str(), "lower boundary for resistor");
    row.max =
        on.Edit(name("max").c_str(), 192, 16, 49, 21, name("max").c_str(), "upper boundary for resistor");
    row.ohm = on.Label(ohmName, 54, 12, "Ohm");
    row.minLabel = on.Label(minName, 136, 1, "min");
    row.maxLabel = on.Label(maxName, 190, 1, "max");
    return row;
}
