// SPDX-License-Identifier: MIT
// The Tune page's arithmetic: the parallel resistor, the tuned voltage and the ladder.
#pragma once

#include "Divider.h"

namespace Tune {

// a and b in parallel, a*b/(a+b) in extended precision, stored as float.
float Parallel(float a, float b);

// The divider's voltage with the resistor of w.ParSel (1 lower, 2 upper) paralleled
// by w.ParR. The checked result voltages are tried in the order top, middle, bottom
// and the last one checked wins; 0 when ParSel is 0 or none is checked.
float TunedVoltage(const Divider::WorkingValues& w, bool topChecked, bool middleChecked, bool bottomChecked);

// Fills ParTable[0..maxIndex]: entry maxIndex is RoundToSeries of ParLow, each entry
// above it the next higher series value, so index 0 holds the highest.
void FillLadder(Divider::WorkingValues& w, int maxIndex);

}  // namespace Tune
