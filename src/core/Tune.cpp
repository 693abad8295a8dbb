// SPDX-License-Identifier: MIT
#include "Tune.h"

#include "BranchVoltage.h"
#include "Extended.h"
#include "Series.h"

namespace Tune {

using Extended::Store;
using X = Extended::CheckedReal;  // short name for formulas

// Promoting a before the multiplication keeps the product in extended precision: 1e30 and 1e30
// give 1e60 on the way, beyond a float, yet the result 5e29 fits.
float Parallel(float a, float b) { return Store(X(a) * b / (X(a) + b)); }

float TunedVoltage(const Divider::WorkingValues& w, bool topChecked, bool tapChecked, bool bottomChecked) {
    using Divider::Variable;
    using Divider::Branch::TapOrder;
    using Divider::Branch::Voltage;
    X u = 0;
    if (w.ParSel == Divider::Selection::Lower || w.ParSel == Divider::Selection::Upper) {
        const X uh = w.Uh, um = w.Um, ul = w.Ul;
        const bool lower = w.ParSel == Divider::Selection::Lower;
        // Parallel has already rounded this to a float, so the voltage is worked out from the
        // stored resistance, not from an extended intermediate.
        const X rp = lower ? Parallel(w.Rl, w.ParR) : Parallel(w.Ru, w.ParR);
        const X ru = lower ? X(w.Ru) : rp;
        const X rl = lower ? rp : X(w.Rl);
        if (topChecked) u = Voltage<Variable::Top>(uh, um, ul, ru, rl);
        // The two cases pass different operation orders, which can round differently; merging them
        // could change the last bits of the result.
        if (tapChecked)
            u = lower ? Voltage<Variable::Tap>(uh, um, ul, ru, rl)
                      : Voltage<Variable::Tap, TapOrder::MultiplyFirst>(uh, um, ul, ru, rl);
        if (bottomChecked) u = Voltage<Variable::Bottom>(uh, um, ul, ru, rl);
    }
    return Store(u);
}

float TunedVoltage(const Divider::WorkingValues& w, bool topChecked, bool tapChecked, bool bottomChecked,
                   const Divider::Circuit& circuit) {
    using Divider::Variable;
    using Divider::Branch::LoadedVoltage;
    if (!circuit.Loaded()) return TunedVoltage(w, topChecked, tapChecked, bottomChecked);
    X u = 0;
    if (w.ParSel == Divider::Selection::Lower || w.ParSel == Divider::Selection::Upper) {
        const X uh = w.Uh, um = w.Um, ul = w.Ul;
        const bool lower = w.ParSel == Divider::Selection::Lower;
        const X ru = lower ? X(w.Ru) : X(Parallel(w.Ru, w.ParR));
        const X rl = lower ? X(Parallel(w.Rl, w.ParR)) : X(w.Rl);
        // The load acts on the lower resistor after any paralleling with ParR. A circuit with only
        // a tap current also gets here, so kNone must be kept out of WithLoad.
        const X rlp =
            circuit.load != Divider::Circuit::kNone ? Divider::Branch::WithLoad(rl, X(circuit.load)) : rl;
        const X current = circuit.tapCurrent;
        const bool biased = circuit.tapCurrent != 0.0f;
        if (topChecked) u = LoadedVoltage<Variable::Top>(uh, um, ul, ru, rlp, current, biased);
        if (tapChecked) u = LoadedVoltage<Variable::Tap>(uh, um, ul, ru, rlp, current, biased);
        if (bottomChecked) u = LoadedVoltage<Variable::Bottom>(uh, um, ul, ru, rlp, current, biased);
    }
    return Store(u);
}

// maxIndex must lie in 0 to 192, the bounds of ParTable. With E6, ParLow 100 and maxIndex 6,
// entries 6 down to 0 become 100, 150, 220, 330, 470, 680 and 1000.
void FillLadder(Divider::WorkingValues& w, int maxIndex) {
    const ESeries::Id series = ESeries::IdOfReihe(w.Reihe);
    // A zero, negative or NaN ParLow faults here, before any entry is written.
    float x = ESeries::Round(series, w.ParLow);
    w.ParTable[static_cast<std::size_t>(maxIndex)] = x;
    for (int i = maxIndex - 1; i >= 0; --i) {
        // An overflow here leaves the entries from i down to 0 with their earlier values.
        x = ESeries::Next(series, x);
        w.ParTable[static_cast<std::size_t>(i)] = x;
    }
}

float StepUp(std::uint8_t reihe, float value) { return ESeries::Next(ESeries::IdOfReihe(reihe), value); }

// On E48 to E192, stepping below the smallest member gives 0, and a further step from 0 faults.
float StepDown(std::uint8_t reihe, float value) {
    return ESeries::Previous(ESeries::IdOfReihe(reihe), value);
}

}  // namespace Tune
