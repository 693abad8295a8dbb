// SPDX-License-Identifier: MIT
#include "Tune.h"

#include "Extended.h"
#include "Resistor.h"
#include "Series.h"

namespace Tune {

using Extended::Store;
using X = Extended::CheckedReal;  // short name for formulas

float Parallel(float a, float b) { return Store(X(a) * b / (X(a) + b)); }

float TunedVoltage(const Divider::WorkingValues& w, bool topChecked, bool middleChecked, bool bottomChecked) {
    X u = 0;
    if (w.ParSel == 1 || w.ParSel == 2) {
        const X uh = w.Uh, um = w.Um, ul = w.Ul, ru = w.Ru, rl = w.Rl;
        const bool lower = w.ParSel == 1;
        const X rp = lower ? Parallel(w.Rl, w.ParR) : Parallel(w.Ru, w.ParR);
        if (topChecked) u = lower ? um + (um - ul) * ru / rp : um + rp * (um - ul) / rl;
        if (middleChecked) u = lower ? (uh - ul) / (rp + ru) * rp + ul : ul + rl * (uh - ul) / (rp + rl);
        if (bottomChecked) u = lower ? um - rp * (uh - um) / ru : um - (uh - um) * rl / rp;
    }
    return Store(u);
}

void FillLadder(Divider::WorkingValues& w, int maxIndex) {
    const ESeries::Id series = Divider::SeriesOfReihe(w.Reihe);
    float x = ESeries::FromTable(series) ? ESeries::Round(series, w.ParLow)
                                         : Store(Resistor::RoundToSeries(w.Reihe, w.ParLow));
    w.ParTable[static_cast<std::size_t>(maxIndex)] = x;
    for (int i = maxIndex - 1; i >= 0; --i) {
        x = StepUp(w.Reihe, x);
        w.ParTable[static_cast<std::size_t>(i)] = x;
    }
}

float StepUp(std::uint8_t reihe, float value) {
    const ESeries::Id series = Divider::SeriesOfReihe(reihe);
    return ESeries::FromTable(series) ? ESeries::Next(series, value) : Resistor::StepUp(reihe, value);
}

float StepDown(std::uint8_t reihe, float value) {
    const ESeries::Id series = Divider::SeriesOfReihe(reihe);
    return ESeries::FromTable(series) ? ESeries::Previous(series, value) : Resistor::StepDown(reihe, value);
}

}  // namespace Tune
