// SPDX-License-Identifier: MIT
#include "Tune.h"

#include "Extended.h"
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
        // Parallel returns a float, so rp is rounded to single precision here before the extended
        // arithmetic below uses it.
        const X rp = lower ? Parallel(w.Rl, w.ParR) : Parallel(w.Ru, w.ParR);
        // Each formula solves for its own voltage from the other two, as one current flows through
        // both resistors. With Um 5, Ul 0, Ru and Rl 1000 and ParR 1000 on the lower side, rp is
        // 500 and the top becomes 5 + 5 * 1000 / 500 = 15.
        if (topChecked) u = lower ? um + (um - ul) * ru / rp : um + rp * (um - ul) / rl;
        if (middleChecked) u = lower ? (uh - ul) / (rp + ru) * rp + ul : ul + rl * (uh - ul) / (rp + rl);
        if (bottomChecked) u = lower ? um - rp * (uh - um) / ru : um - (uh - um) * rl / rp;
    }
    return Store(u);
}

void FillLadder(Divider::WorkingValues& w, int maxIndex) {
    const ESeries::Id series = ESeries::IdOfReihe(w.Reihe);
    float x = ESeries::Round(series, w.ParLow);
    // maxIndex must lie in 0 to 192, the bounds of ParTable; nothing here checks it.
    w.ParTable[static_cast<std::size_t>(maxIndex)] = x;
    // Filled from the end, since each entry is stepped from the one after it: E48 from 1000 with
    // maxIndex 2 gives 1100, 1050, 1000.
    for (int i = maxIndex - 1; i >= 0; --i) {
        x = ESeries::Next(series, x);
        w.ParTable[static_cast<std::size_t>(i)] = x;
    }
}

// An index above 5 steps as E24, through IdOfReihe.
float StepUp(std::uint8_t reihe, float value) { return ESeries::Next(ESeries::IdOfReihe(reihe), value); }

float StepDown(std::uint8_t reihe, float value) {
    return ESeries::Previous(ESeries::IdOfReihe(reihe), value);
}

}  // namespace Tune
