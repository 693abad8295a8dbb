// SPDX-License-Identifier: MIT
// The engineering groups on the x87 (ExtendedGroups.h): from the value's bits.
//
// Inside a table range the group comes from comparisons with powers of 1000; log10l is
// asked only within a relative 1e-15 of such a power, where its rounding may land on the
// integer, so the result always equals the one log10l gives. The scale is cached per
// group with a 128-bit reciprocal, whose product gives the quotient within 2^-127 of its
// value: that decides the rounding except within that distance of a rounding edge, where
// the extended division itself is done. Long double arithmetic is left only in those rare
// paths: log10l near a power of 1000, expl outside the cached groups and the division near
// a rounding edge.
#pragma once

#include <cmath>
#include <cstdint>

#include "ExtendedGroups.h"
#include "U128.h"

namespace Extended {
namespace x87 {

static_assert(Int128::kHasType, "every compiler with an x87 long double has a 128-bit integer");
using Int128::U128;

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
inline U128 OrderKey(Bits b) {
    return (static_cast<U128>(b.signExponent & kExponentMask) << 64) | b.significand;
}
inline U128 OrderKey(const long double& x) { return OrderKey(BitsOf(x)); }

inline bool IsNonFinite(Bits b) { return (b.signExponent & kExponentMask) == kExponentMask; }
inline bool IsNegative(Bits b) { return (b.signExponent & kSignBit) != 0; }

inline constexpr long double kLn10 = 2.302585092994045684017991454684364208L;

// Cached group exponents kGMin, kGMin + 3, ..., kGMax.
inline constexpr int kGMin = -21;
inline constexpr int kGMax = 33;
inline constexpr int kGroups = (kGMax - kGMin) / 3 + 1;
// Binary exponents covered by the group table; 2^-60 < 1e-18, 2^101 ~ 2.5e30.
inline constexpr int kEMin = -60;
inline constexpr int kEMax = 100;

// A cached group scale: its parts and floor(2^191 / significand), which lies in (2^127, 2^128).
struct Scale {
    long double value;  // expl(g * ln10)
    std::uint64_t significand;
    int exponent;
    U128 reciprocal;
};

struct GroupTables {
    Scale scale[kGroups];    // for g = kGMin + 3 * index
    U128 bandLow[kGroups];   // order keys: below, certainly under 10^g
    U128 bandHigh[kGroups];  // at or above: certainly not under 10^g
    // Index of the smallest cached power of 1000 not below 2^e, for e = kEMin..kEMax;
    // every value in [2^e, 2^(e+1)) lies below the next power of 1000 after it.
    std::int8_t boundary[kEMax - kEMin + 1];
    U128 zeroLimit;

    GroupTables() {
        for (int i = 0; i < kGroups; ++i) {
            const int g = kGMin + 3 * i;
            // volatile keeps the compiler from folding expl with its own, differently rounded, math
            volatile long double arg = static_cast<long double>(g) * kLn10;
            Scale& sc = scale[i];
            sc.value = g == 0 ? 1.0L : std::exp(static_cast<long double>(arg));
            const Parts p = PartsOf(sc.value);
            sc.significand = p.significand;
            sc.exponent = p.exponent;
            const U128 top = static_cast<U128>(1) << 127;
            const U128 rest = top % p.significand;
            sc.reciprocal = (top / p.significand) << 64 | ((rest << 64) / p.significand);
            bandLow[i] = OrderKey(sc.value * (1.0L - 1e-15L));
            bandHigh[i] = OrderKey(sc.value * (1.0L + 1e-15L));
        }
        for (int e = kEMin; e <= kEMax; ++e) {
            const long double low = std::ldexp(1.0L, e);
            int i = 0;
            while (scale[i].value < low) ++i;  // kGMax is above 2^(kEMax + 1)
            boundary[e - kEMin] = static_cast<std::int8_t>(i);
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
    const auto low64 = [](U128 x) { return static_cast<std::uint64_t>(x); };
    const U128 lo = static_cast<U128>(a.significand) * low64(s.reciprocal);
    const U128 hi = static_cast<U128>(a.significand) * low64(s.reciprocal >> 64);
    const U128 mid = (lo >> 64) + low64(hi);
    const std::uint64_t t1 = low64(mid);
    const std::uint64_t t2 = low64(hi >> 64) + low64(mid >> 64);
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

inline int GroupFromLog(long double magnitude) {
    const long double l = std::log10(magnitude);
    const long k = static_cast<long>(std::floor(l));
    return 3 * FloorDiv3(k);
}

// The group exponent of a finite magnitude of at least the zero limit.
inline int FindGroup(const GroupTables& t, U128 key, int e, const long double& value) {
    if (e >= kEMin && e <= kEMax) {
        const int i = t.boundary[e - kEMin];
        if (key < t.bandLow[i]) return kGMin + 3 * (i - 1);
        if (key >= t.bandHigh[i]) return kGMin + 3 * i;
    }
    return GroupFromLog(std::fabs(value));
}

// n = |value| / 10^g rounded to extended.
inline Parts ScaleToGroup(const GroupTables& t, Parts magnitude, int g, const long double& value) {
    const auto i = static_cast<unsigned>(g - kGMin) / 3;  // wraps around below kGMin
    if (g > kGMax || i >= kGroups)
        return PartsOf(std::fabs(value) / std::exp(static_cast<long double>(g) * kLn10));
    Parts n = magnitude;
    if (g != 0 && !Quotient(magnitude, t.scale[i], n)) n = PartsOf(std::fabs(value) / t.scale[i].value);
    return n;
}

}  // namespace x87

using GroupTables = x87::GroupTables;

inline Grouped GroupOf(const GroupTables& t, const long double& value) {
    const Bits bits = BitsOf(value);
    const x87::U128 key = x87::OrderKey(bits);  // of the magnitude: the sign bit is not in it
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
    r.g = x87::FindGroup(t, key, magnitude.exponent, value);
    const x87::Parts n = x87::ScaleToGroup(t, magnitude, r.g, value);
    r.significand = n.significand;
    r.exponent = n.exponent;
    return r;
}

}  // namespace Extended
