// SPDX-License-Identifier: MIT
// The bits of an x87 80-bit extended value: a 64-bit significand with an explicit integer
// bit in bytes 0..7, the sign and a 15-bit exponent (bias 16383) in bytes 8 and 9.
//
// Reading them right after the value was stored needs loads within those 10 bytes: a
// load reaching past them is not forwarded from the store and waits for it. Seen through
// a reference to an unknown object the copies below stay a 64-bit load from byte 0 and a
// 16-bit one from byte 8; inlined next to a stack value, the compiler widens the second
// into a 4-byte load, so this stays out of line.
#pragma once

#include <cstdint>
#include <limits>

namespace Extended {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "x87 extended long double needed");

inline constexpr int kExponentBias = 16383;
inline constexpr unsigned kExponentMask = 0x7fff;
inline constexpr unsigned kSignBit = 0x8000;

struct Bits {
    std::uint64_t significand;
    unsigned signExponent;  // sign in bit 15, biased exponent below
};

Bits BitsOf(const long double& x);

}  // namespace Extended
