// SPDX-License-Identifier: MIT
// What both backends' engineering groups (ExtendedGroups.h) share: the result's form, the
// generated table of group scales and boundaries, and the lookup in it.
#pragma once

#include <cstdint>

#include "Extended.h"

namespace Extended {

// Magnitudes below the long double nearest 1e-18 count as zero.
inline constexpr long double kGroupZeroLimit = 1e-18L;

struct Grouped {
    enum class Kind : std::uint8_t { Zero, Number, Infinite, Nan };
    Kind kind = Kind::Zero;
    bool negative = false;  // a negative number or -infinity (never NaN)
    int g = 0;              // the group exponent of a number
    // n = significand * 2^(exponent - 63), the significand's top bit set; n lies within a
    // relative 1e-15 of [1, 1000), so exponent is in -1..10.
    std::uint64_t significand = 0;
    int exponent = 0;
};

// floor(k / 3).
inline int FloorDiv3(long k) { return static_cast<int>(k >= 0 ? k / 3 : -((-k + 2) / 3)); }

// The x87's group scales and boundaries (its log10l and expl are not correctly rounded,
// and other C libraries' differ from glibc's), generated on x86 by tools/eng_tables: both
// backends take them from here, never from the live libm.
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

// The groups the x87 backend caches and the engineering text's shortcut takes: exponents
// kGMin, kGMin + 3, ..., kGMax, the table's first entries.
inline constexpr int kGMin = -21;
inline constexpr int kGMax = 33;
inline constexpr int kCachedGroups = (kGMax - kGMin) / 3 + 1;
static_assert(kFirstGroup == kGMin, "the cached groups are the table's first entries");

// The binades [2^e, 2^(e + 1)) whose group is tabled by e, up to e = kLastTabledBinade
// (2^101 ~ 2.5e30): the x87's lookup tables them from the zero limit's binade on (it sorts
// out the values below the limit itself), the text's shortcut from the first binade wholly
// above the limit (it has no zero test).
inline constexpr int kZeroLimitBinade = -60;
inline constexpr int kFirstBinadeAboveZeroLimit = kZeroLimitBinade + 1;
inline constexpr int kLastTabledBinade = 100;
static_assert(0x1p-60L < kGroupZeroLimit && kGroupZeroLimit < 0x1p-59L, "the zero limit's binade");

// Every entry's scale and smallest value as extended values.
template <class R>
struct EntryValues {
    R scale[kTableGroups];
    R low[kTableGroups];
    EntryValues() {
        for (int i = 0; i < kTableGroups; ++i) {
            scale[i] = FromBits(kGroupEntries[i].scaleSig, kGroupEntries[i].scaleExp);
            low[i] = FromBits(kGroupEntries[i].lowSig, kGroupEntries[i].lowExp);
        }
    }
};

// The table index of a finite magnitude's group, low[i] being entry i's smallest value.
template <class R>
int FindEntry(const R (&low)[kTableGroups], const R& magnitude) {
    const int guess = (3 * FloorDiv3(DecimalExponentGuess(BinaryExponent(magnitude))) - kFirstGroup) / 3;
    return EntryHolding(low, kTableGroups, guess, magnitude);
}

}  // namespace Extended
