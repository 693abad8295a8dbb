// SPDX-License-Identifier: MIT
// Binary long division for the tables of reciprocals and scales the engineering text builds
// once (at compile time where it can): exact, in 64-bit words, on every target.
#pragma once

#include <cstdint>

namespace LongDivision {

// A quotient's low 128 bits as two 64-bit halves, and whether a remainder was left.
struct Quotient {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    bool inexact = false;
};

// floor(n * 2^shift / d) for d >= 1, bit by bit from the top of n * 2^shift. The remainder
// stays below d; a doubled remainder past 2^64 is always at least d.
constexpr Quotient ShiftedQuotient(std::uint64_t n, int shift, std::uint64_t d) {
    Quotient q;
    std::uint64_t r = 0;
    for (int bit = 63 + shift; bit >= 0; --bit) {
        const bool carry = (r >> 63) != 0;
        r = r << 1 | (bit >= shift ? (n >> (bit - shift)) & 1 : 0);
        const bool set = carry || r >= d;
        if (set) r -= d;
        q.hi = q.hi << 1 | q.lo >> 63;
        q.lo = q.lo << 1 | static_cast<std::uint64_t>(set);
    }
    q.inexact = r != 0;
    return q;
}

}  // namespace LongDivision
