// SPDX-License-Identifier: MIT
// The engineering groups on the MPFR backend (ExtendedGroups.h): the x87's own group
// boundaries and scales from the generated table, and MPFR's division.
#pragma once

#include <cstdint>

#include "ExtendedGroupTable.h"

namespace Extended {
namespace mpfr {

struct GroupTables : EntryValues<Real> {
    Real zeroLimit = kGroupZeroLimit;
};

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
    const int i = FindEntry(t.low, magnitude);
    r.g = kGroupEntries[i].g;
    const Real n = r.g == 0 ? magnitude : magnitude / t.scale[i];
    r.significand = Significand(n);
    r.exponent = BinaryExponent(n);
    return r;
}

}  // namespace Extended
