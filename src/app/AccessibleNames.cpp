// SPDX-License-Identifier: MIT
#include "AccessibleNames.h"

#include <QString>
#include <QWidget>

namespace AccessibleNames {

namespace {

// Each control is told apart from the others on its page. Controls whose caption says what they
// do ("go", "about", "web", "mail", the error items) keep it as their name; a caption shared by
// several controls ("fixed", "default", "variable") stays in the name. A hint is the control's
// description (FormBuilder::SetHint).
struct SpokenName {
    const char* control;  // object name
    const char* name;
};
constexpr SpokenName kSpokenNames[] = {
    {"Memo1", "result list"},
    {"PageControl1", "pages"},
    // AutoFit
    {"UHEdit", "top voltage"},
    {"uhvar", "top voltage variable"},
    {"ruedit", "upper resistor, fixed value"},
    {"rufix", "upper resistor fixed"},
    {"rudefault", "upper resistor default"},
    {"rumin", "upper resistor, minimum"},
    {"rumax", "upper resistor, maximum"},
    {"UMEdit", "tap voltage"},
    {"umvar", "tap voltage variable"},
    {"rledit", "lower resistor, fixed value"},
    {"rlfix", "lower resistor fixed"},
    {"rldefault", "lower resistor default"},
    {"rlmin", "lower resistor, minimum"},
    {"rlmax", "lower resistor, maximum"},
    {"ULEdit", "bottom voltage"},
    {"ulvar", "bottom voltage variable"},
    {"ErrorGroup", "accepted error"},
    {"ErrorEdit", "accepted error, else value"},
    {"ReiheSel", "resistor series"},
    // Tune
    {"FTHigh", "parallel resistor, upper bound"},
    {"FineTune", "parallel resistor ladder"},
    {"FTLow", "parallel resistor, lower bound"},
    {"FineTuneRes", "parallel resistor"},
    {"trledit", "lower resistor"},
    {"truedit", "upper resistor"},
    {"tuhedit", "top voltage"},
    {"tuledit", "bottom voltage"},
    {"tumedit", "tap voltage"},
    {"tuhvar", "top voltage is the result"},
    {"tumvar", "tap voltage is the result"},
    {"tulvar", "bottom voltage is the result"},
    {"tuneresult", "tuned voltage"},
    {"truspin", "upper resistor up/down"},
    {"trlspin", "lower resistor up/down"},
    // Circuit; the error box of a bad term names its box by this name too
    {"LoadEdit", "load"},
    {"TapCurrentEdit", "tap current"},
    {"TotalMinEdit", "total resistance, minimum"},
    {"TotalMaxEdit", "total resistance, maximum"},
    {"CurrentMinEdit", "current, minimum"},
    {"CurrentMaxEdit", "current, maximum"},
    {"MaxPowerEdit", "maximum power"},
    {"VoltageTolEdit", "voltage tolerance"},
    // Combine; its bad values' error box names the box by this name too, the combo boxes are
    // told by the labels they are the buddies of, the button apart from the page's tab
    {"TargetEdit", "target"},
    {"PartsSel", "parts"},
    {"TopologySel", "topology"},
    {"CombineErrorEdit", "relative error"},
    {"CombineBtn", "find combinations"},
    {"CombineMemo", "combinations"},
};

}  // namespace

void Apply(QWidget* window) {
    for (const auto& [control, name] : kSpokenNames) {
        if (auto* w = window->findChild<QWidget*>(QLatin1String(control)))
            w->setAccessibleName(QString::fromUtf8(name));
    }
}

}  // namespace AccessibleNames
