// SPDX-License-Identifier: MIT
// 64 x 64-bit products to 128 bits: with the compiler's unsigned __int128 where it has
// one, otherwise (or with VARDIN_PORTABLE_INT128) from four 32-bit products. Both forms
// are always defined, so the tests can hold one against the other.
#pragma once

#include <cstdint>

namespace Int128 {

#if defined(__SIZEOF_INT128__)
inline constexpr bool kHasType = true;
__extension__ typedef unsigned __int128 U128;
#else
inline constexpr bool kHasType = false;
#endif

#if defined(__SIZEOF_INT128__) && !VARDIN_PORTABLE_INT128
inline constexpr bool kNative = true;
#else
inline constexpr bool kNative = false;
#endif

// A 128-bit product as its two 64-bit halves.
struct Wide {
    std::uint64_t hi;
    std::uint64_t lo;
};

constexpr Wide MulWidePortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLo = a & 0xffffffffULL, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xffffffffULL, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xffffffffULL) + (hl & 0xffffffffULL);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xffffffffULL)};
}

inline Wide MulWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !VARDIN_PORTABLE_INT128
    const U128 p = static_cast<U128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return MulWidePortable(a, b);
#endif
}

// (a * b) >> shift for 64 <= shift < 128.
inline std::uint64_t MulShift(std::uint64_t a, std::uint64_t b, int shift) {
    return MulWide(a, b).hi >> (shift - 64);
}

// (a * b) / 2^shift rounded to an integer, halves to even, for 1 <= shift <= 64 with the
// quotient below 2^64. The fraction is moved to the top of a 64-bit word (its top bit
// the half), so one comparison decides.
inline std::uint64_t MulRoundHalfEven(std::uint64_t a, std::uint64_t b, int shift) {
    const Wide p = MulWide(a, b);
    const int up = 64 - shift;  // 0..63
    std::uint64_t q = p.hi << up | (p.lo >> 1) >> (63 - up);
    const std::uint64_t fraction = p.lo << up;
    constexpr std::uint64_t kHalf = 1ULL << 63;
    q += (fraction > kHalf || (fraction == kHalf && (q & 1) != 0)) ? 1 : 0;
    return q;
}

}  // namespace Int128
