// SPDX-License-Identifier: MIT
// Comparing the search's working values bit for bit.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "WorkingValues.h"

namespace TestSupport {

// Compares two sets of working values by bit pattern instead of with ==, so 0.0 and -0.0 count as
// different, while two NaNs with the same bits count as equal. Each float is copied into a 32-bit
// integer for the comparison, and the name of a field that differs is added to one string with a
// space after it.
inline std::uint32_t BitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The names of the fields that differ, bit for bit; empty when none does.
inline std::string Differences(const Divider::WorkingValues& a, const Divider::WorkingValues& b) {
    std::string d;
    const auto field = [&](const char* name, float x, float y) {
        if (BitsOf(x) != BitsOf(y)) d += std::string(name) + " ";
    };
    field("Uh", a.Uh, b.Uh);
    field("Um", a.Um, b.Um);
    field("Ul", a.Ul, b.Ul);
    field("Ru", a.Ru, b.Ru);
    field("Rl", a.Rl, b.Rl);
    field("RuMin", a.RuMin, b.RuMin);
    field("RuMax", a.RuMax, b.RuMax);
    field("RlMin", a.RlMin, b.RlMin);
    field("RlMax", a.RlMax, b.RlMax);
    field("ParLow", a.ParLow, b.ParLow);
    field("ParHigh", a.ParHigh, b.ParHigh);
    field("ParR", a.ParR, b.ParR);
    field("MaxErr", a.MaxErr, b.MaxErr);
    field("Tol", a.Tol, b.Tol);
    field("TolSpread", a.TolSpread, b.TolSpread);
    field("UTolA", a.UTolA, b.UTolA);
    field("UTolB", a.UTolB, b.UTolB);
    if (a.Reihe != b.Reihe) d += "Reihe ";
    if (a.ParSel != b.ParSel) d += "ParSel ";
    // The name carries no index and is added once for each entry that differs, so two differing
    // entries give "ParTable ParTable ".
    for (std::size_t i = 0; i < a.ParTable.size(); ++i) field("ParTable", a.ParTable[i], b.ParTable[i]);
    return d;
}

}  // namespace TestSupport
