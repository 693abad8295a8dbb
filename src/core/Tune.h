// SPDX-License-Identifier: MIT
// The Tune page's arithmetic: the parallel resistor, the tuned voltage and the ladder.
#pragma once

#include "Divider.h"

namespace Tune {

// a and b in parallel, a*b/(a+b) in extended precision, stored as float.
float Parallel(float a, float b);

// The divider's voltage with the resistor of w.ParSel (Selection::Lower or Selection::Upper) paralleled
// by w.ParR. The checked result voltages are tried in the order top, tap, bottom
// and the last one checked wins; 0 when ParSel is Selection::None or none is checked.
float TunedVoltage(const Divider::WorkingValues& w, bool topChecked, bool tapChecked, bool bottomChecked);

// The same in the divider's circuit: its load and tap current enter the voltage as in the search
// (Branch::LoadedVoltage; its bounds, voltage tolerance and worst case do not). Without either, the
// voltage above, bit for bit.
float TunedVoltage(const Divider::WorkingValues& w, bool topChecked, bool tapChecked, bool bottomChecked,
                   const Divider::Circuit& circuit);

// Fills ParTable[0..maxIndex] from the series of w.Reihe: entry maxIndex is ParLow rounded to
// the series, each entry above it the next higher series value, so index 0 holds the highest.
// E6 to E24 round and step by the Resistor functions, E48 to E192 by their members.
void FillLadder(Divider::WorkingValues& w, int maxIndex);

// A resistor stepped one value up or down the series of reihe (WorkingValues::Reihe), as the
// ladder steps.
float StepUp(std::uint8_t reihe, float value);
float StepDown(std::uint8_t reihe, float value);

}  // namespace Tune
