// SPDX-License-Identifier: MIT
// The divider in its circuit: what loads the tap, what bounds a pair, how far the given voltages
// may stray. The default is the bare divider: no load, no current, no bounds, exact voltages.
#pragma once

#include <limits>

namespace Divider {

struct Circuit {
    static constexpr float kNone = std::numeric_limits<float>::infinity();

    float load = kNone;       // RL: ohms from the tap to the bottom rail; infinity: none
    float tapCurrent = 0.0f;  // I: amperes leaving the tap into its load, either sign
    float totalMin = 0.0f;    // bounds on Ru + Rl (ohms), both inclusive
    float totalMax = kNone;
    float currentMin = 0.0f;  // bounds on |the current through the upper resistor| (amperes)
    float currentMax = kNone;
    float maxPower = kNone;   // each resistor's dissipation at most this (watts)
    float voltageTol = 0.0f;  // T: each given voltage v anywhere in v +- T |v|; 0 <= T < 1
    bool worstCase = false;   // list a pair only when both its extremes lie within the error

    // The tap node, (Ut - Um) / Ru = (Um - Ul) / Rl + (Um - Ul) / RL + I, is the bare divider's.
    bool Loaded() const { return load != kNone || tapCurrent != 0.0f; }
    // No bound filters a pair.
    bool Unbounded() const {
        return totalMin == 0.0f && totalMax == kNone && currentMin == 0.0f && currentMax == kNone &&
               maxPower == kNone;
    }
    // Nothing differs from the bare divider: the search takes its unchanged path.
    bool Bare() const { return !Loaded() && Unbounded() && voltageTol == 0.0f && !worstCase; }
};

}  // namespace Divider
