// SPDX-License-Identifier: MIT
// The engineering groups on the MPFR backend (ExtendedGroups.h): the x87's own group
// boundaries and scales (its log10l and expl are not correctly rounded), generated on
// x86 by tools/eng_tables, and MPFR's division.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ExtendedGroups.h"

namespace Extended {
namespace mpfr {

struct GroupEntry {
    int g;
    std::uint64_t scaleSig;  // scale = scaleSig * 2^scaleExp = x87 expl(g * ln10)
    int scaleExp;
    std::uint64_t lowSig;  // smallest value of group g = lowSig * 2^lowExp (0 for the first)
    int lowExp;
};
inline constexpr GroupEntry kGroupEntries[] = {
#include "EngTables.inc"
};
inline constexpr int kTableGroups = static_cast<int>(sizeof kGroupEntries / sizeof kGroupEntries[0]);
inline constexpr int kFirstGroup = kGroupEntries[0].g;

struct GroupTables {
    Real scale[kTableGroups];
    Real low[kTableGroups];
    Real zeroLimit = kGroupZeroLimit;

    GroupTables() {
        for (int i = 0; i < kTableGroups; ++i) {
            const GroupEntry& entry = kGroupEntries[i];
            scale[i] = FromBits(entry.scaleSig, entry.scaleExp);
            low[i] = FromBits(entry.lowSig, entry.lowExp);
        }
    }
};

// The table index of a finite magnitude's group: first from floor(e * log10 2) for the
// binary exponent e (78913 / 2^18 ~ log10 2; off by at most one), then moved to the entry
// whose range holds the magnitude.
inline int FindEntry(const GroupTables& t, const Real& magnitude) {
    const long scaled = static_cast<long>(BinaryExponent(magnitude)) * 78913;
    const int decimalExponent =
        static_cast<int>(scaled >= 0 ? scaled / 262144 : -((-scaled + 262143) / 262144));
    int i = std::clamp((3 * FloorDiv3(decimalExponent) - kFirstGroup) / 3, 0, kTableGroups - 1);
    while (i + 1 < kTableGroups && magnitude >= t.low[i + 1]) ++i;
    while (i > 0 && magnitude < t.low[i]) --i;
    return i;
}

}  // namespace mpfr

using GroupTables = mpfr::GroupTables;

inline Grouped GroupOf(const GroupTables& t, const Real& value) {
    const Real magnitude = Fabs(value);
    Grouped r;
    if (magnitude < t.zeroLimit) return r;
    const bool nan = IsNan(value);
    r.negative = !nan && value < 0;
    if (!IsFinite(magnitude)) {
        r.kind = nan ? Grouped::Kind::Nan : Grouped::Kind::Infinite;
        return r;
    }
    r.kind = Grouped::Kind::Number;
    const int i = mpfr::FindEntry(t, magnitude);
    r.g = mpfr::kGroupEntries[i].g;
    const Real n = r.g == 0 ? magnitude : magnitude / t.scale[i];
    r.significand = Significand(n);
    r.exponent = BinaryExponent(n);
    return r;
}

}  // namespace Extended
