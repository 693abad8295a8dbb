// SPDX-License-Identifier: MIT
// The engineering groups on the x87 (ExtendedGroups.h): from the value's bits.
//
// The group boundaries and scales are the generated table's (kGroupEntries), on every C
// library. Inside the cached range the group comes from one comparison of the value's
// bits with the first value of a group. The scale is cached per group with a 128-bit
// reciprocal, whose product gives the quotient within 2^-127 of its value: that decides
// the rounding except within that distance of a rounding edge, where the extended
// division itself is done, as it is outside the cached groups. The 128-bit products are
// Int128's, portable where the compiler has no 128-bit integer (32-bit x86).
#pragma once

#include <cmath>
#include <cstdint>

#include "ExtendedGroupTable.h"
#include "LongDivision.h"
#include "U128.h"

namespace Extended {
namespace x87 {

// A positive value as significand * 2^(exponent - 63), the significand's top bit set.
struct Parts {
    std::uint64_t significand;
    int exponent;
};

inline Parts PartsOf(Bits b) {
    return {b.significand, static_cast<int>(b.signExponent & kExponentMask) - kExponentBias};
}
inline Parts PartsOf(const long double& x) { return PartsOf(BitsOf(x)); }

// Orders non-negative values like their magnitudes (zero, denormals and normals).
struct OrderKey {
    unsigned exponent;
    std::uint64_t significand;
    explicit OrderKey(Bits b) : exponent(b.signExponent & kExponentMask), significand(b.significand) {}
    explicit OrderKey(const long double& x) : OrderKey(BitsOf(x)) {}
    OrderKey() : exponent(0), significand(0) {}
    bool operator<(const OrderKey& o) const {
        return exponent != o.exponent ? exponent < o.exponent : significand < o.significand;
    }
};

inline bool IsNonFinite(Bits b) { return (b.signExponent & kExponentMask) == kExponentMask; }
inline bool IsNegative(Bits b) { return (b.signExponent & kSignBit) != 0; }

// A cached group scale: its parts and floor(2^191 / significand), which lies in
// (2^127, 2^128), as its two 64-bit halves.
struct Scale {
    std::uint64_t significand;
    int exponent;
    std::uint64_t reciprocalHi = 0;
    std::uint64_t reciprocalLo = 0;
};

// The entries' scale and low, and for the cached groups their parts and reciprocals.
struct GroupTables : EntryValues<long double> {
    Scale cached[kCachedGroups];     // for g = kGMin + 3 * index
    OrderKey lowKey[kCachedGroups];  // the group's first value
    // Index of the smallest cached power of 1000 not below 2^e, for e = kZeroLimitBinade ..
    // kLastTabledBinade; every value in [2^e, 2^(e+1)) lies below the next power of 1000 after it.
    std::int8_t boundary[kLastTabledBinade - kZeroLimitBinade + 1];
    OrderKey zeroLimit;

    GroupTables() {
        for (int i = 0; i < kCachedGroups; ++i) {
            Scale& sc = cached[i];
            const Parts p = PartsOf(scale[i]);
            sc.significand = p.significand;
            sc.exponent = p.exponent;
            if (kGMin + 3 * i != 0) {  // 1: no division
                const LongDivision::Quotient r = LongDivision::ShiftedQuotient(1, 191, p.significand);
                sc.reciprocalHi = r.hi;
                sc.reciprocalLo = r.lo;
            }
            lowKey[i] = OrderKey(low[i]);
        }
        for (int e = kZeroLimitBinade; e <= kLastTabledBinade; ++e) {
            const long double bottom = std::ldexp(1.0L, e);
            int i = 0;
            while (scale[i] < bottom) ++i;  // kGMax is above 2^(kLastTabledBinade + 1)
            boundary[e - kZeroLimitBinade] = static_cast<std::int8_t>(i);
        }
        zeroLimit = OrderKey(kGroupZeroLimit);
    }
};

// a / s rounded to nearest, halves to even, as the extended division gives it; false
// within 2^-127 of a rounding edge, where only the division itself can tell.
//
// T = a.significand * reciprocal is below the exact V = a.significand * 2^191 / s by less
// than 2^64, and V / 2^191 lies in (0.5, 2). The 64 bits kept and the tail below them
// come from T; the rounding is certain unless the tail's upper 64 bits are all ones just
// below the half or below the next unit (then V may lie on or beyond that edge). V is
// never a tie itself outside those windows, as T < V.
inline bool Quotient(Parts a, const Scale& s, Parts& q) {
    const Int128::Wide lo = Int128::MulWide(a.significand, s.reciprocalLo);
    const Int128::Wide hi = Int128::MulWide(a.significand, s.reciprocalHi);
    const std::uint64_t t1 = lo.hi + hi.lo;
    const std::uint64_t t2 = hi.hi + (t1 < lo.hi ? 1 : 0);
    // Quotient in [1, 2): t2 and the tail t1; in (0.5, 1): one bit further down. Selected
    // without a branch, as either case is as likely.
    const bool atLeastOne = a.significand >= s.significand;
    std::uint64_t significand = atLeastOne ? t2 : (t2 << 1 | t1 >> 63);
    const std::uint64_t tail = atLeastOne ? t1 : t1 << 1;  // the top bit is the half
    q.exponent = a.exponent - s.exponent - (atLeastOne ? 0 : 1);
    if (((tail | 1) & 0x7fffffffffffffffULL) == 0x7fffffffffffffffULL) return false;
    significand += tail >> 63;
    if (significand == 0) {  // rounded up to the next power of two
        significand = 1ULL << 63;
        ++q.exponent;
    }
    q.significand = significand;
    return true;
}

// The table index of a finite magnitude of at least the zero limit (the group is
// kGMin + 3 * index).
inline int FindGroup(const GroupTables& t, OrderKey key, int e, const long double& magnitude) {
    if (e >= kZeroLimitBinade && e <= kLastTabledBinade) {
        const int i = t.boundary[e - kZeroLimitBinade];
        return key < t.lowKey[i] ? i - 1 : i;
    }
    return FindEntry(t.low, magnitude);
}

// n = magnitude / 10^g rounded to extended, g = kGMin + 3 * i.
inline Parts ScaleToGroup(const GroupTables& t, Parts parts, int i, const long double& magnitude) {
    if (i >= kCachedGroups) return PartsOf(magnitude / t.scale[i]);
    Parts n = parts;
    if (kGMin + 3 * i != 0 && !Quotient(parts, t.cached[i], n)) n = PartsOf(magnitude / t.scale[i]);
    return n;
}

}  // namespace x87

using GroupTables = x87::GroupTables;

inline Grouped GroupOf(const GroupTables& t, const long double& value) {
    const Bits bits = BitsOf(value);
    const x87::OrderKey key(bits);  // of the magnitude: the sign bit is not in it
    Grouped r;
    if (key < t.zeroLimit) return r;
    if (x87::IsNonFinite(bits)) {
        const bool nan = std::isnan(value);
        r.kind = nan ? Grouped::Kind::Nan : Grouped::Kind::Infinite;
        r.negative = !nan && x87::IsNegative(bits);
        return r;
    }
    r.kind = Grouped::Kind::Number;
    r.negative = x87::IsNegative(bits);
    const x87::Parts magnitude = x87::PartsOf(bits);
    const long double absolute = std::fabs(value);
    const int i = x87::FindGroup(t, key, magnitude.exponent, absolute);
    r.g = kGroupEntries[i].g;
    const x87::Parts n = x87::ScaleToGroup(t, magnitude, i, absolute);
    r.significand = n.significand;
    r.exponent = n.exponent;
    return r;
}

}  // namespace Extended
