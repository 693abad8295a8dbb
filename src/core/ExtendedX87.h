// SPDX-License-Identifier: MIT
// Extended::Real on the x87: long double, the 80-bit extended format, with the
// operations every backend gives (ExtendedMpfr.h has the same ones).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "ExtendedFormat.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the x87 targets are little-endian"
#endif

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the x87 backend needs the 80-bit extended long double; configure with VARDIN_EXTENDED=mpfr");

#define VARDIN_EXTENDED_CONSTEXPR constexpr

namespace Extended {

using Real = long double;

// The extended value is the hardware's long double: plain long double arithmetic gives
// its bits, and its bytes can be read directly (BitsOf).
inline constexpr bool kRealIsLongDouble = true;

inline bool IsNan(Real a) { return std::isnan(a); }
inline bool IsFinite(Real a) { return std::isfinite(a); }
inline Real Fabs(Real a) { return std::fabs(a); }
inline Real Floor(Real a) { return std::floor(a); }
inline Real Log10(Real a) { return std::log10(a); }
inline Real Exp(Real a) { return std::exp(a); }
inline Real Ldexp(Real a, int e) { return std::ldexp(a, e); }
// The neighbouring value towards +infinity / towards zero (a > 0).
inline Real NextUp(Real a) { return std::nextafter(a, HUGE_VALL); }
inline Real NextTowardZero(Real a) { return std::nextafter(a, 0.0L); }
inline float ToFloat(Real a) { return NearestFloat(a); }
inline int ToInt(Real a) { return static_cast<int>(a); }  // truncates
inline long double ToLongDouble(Real a) { return a; }
// The largest finite value and the smallest positive one.
inline Real Max() { return std::numeric_limits<long double>::max(); }
inline Real DenormMin() { return std::numeric_limits<long double>::denorm_min(); }
// sig * 2^exp, exact (tables written as integers).
inline Real FromBits(std::uint64_t sig, int exp) { return std::ldexp(static_cast<long double>(sig), exp); }
// |a| = sig * 2^exp with the top bit of sig set (0 and 0 for zero), a finite.
inline void Decompose(Real a, std::uint64_t& sig, int& exp) {
    if (a == 0.0L) {
        sig = 0;
        exp = 0;
        return;
    }
    int e = 0;
    const long double m = std::frexp(std::fabs(a), &e);
    sig = static_cast<std::uint64_t>(std::ldexp(m, 64));
    exp = e - 64;
}

// ---- The value's bits ----------------------------------------------------------------
// The significand in bytes 0..7, the sign and exponent (ExtendedFormat.h) in bytes 8 and 9.

struct Bits {
    std::uint64_t significand;
    unsigned signExponent;  // sign in bit 15, biased exponent below
};

// Reading the bits right after the value was stored needs loads within those 10 bytes: a
// load reaching past them is not forwarded from the store and waits for it. Seen through
// a reference to an unknown object the copies stay a 64-bit load from byte 0 and a 16-bit
// one from byte 8; inlined next to a stack value, the compiler widens the second into a
// 4-byte load, so this stays out of line.
Bits BitsOf(const long double& x);

// The same bits inline, for a value the caller just stored: seen through an unknown
// pointer the loads keep their sizes (8 and 2 bytes) and are forwarded from that store.
inline void StoredBits(const Real& value, std::uint64_t& significand, unsigned& signExponent) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    asm("" : "+r"(bytes));
    std::uint16_t se;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&se, bytes + 8, 2);
    signExponent = se;
}

// x = Significand(x) * 2^(BinaryExponent(x) - 63) for a finite nonzero normal x.
inline int BinaryExponent(Real a) {
    return static_cast<int>(BitsOf(a).signExponent & kExponentMask) - kExponentBias;
}
inline std::uint64_t Significand(Real a) { return BitsOf(a).significand; }

// floor(log10(a)) for a finite a > 0 as glibc's log10l gives it (a decade off just beside
// some powers of ten), from its boundaries generated on x86: the same on every C library.
int FloorLog10(const Real& a);

// Decimal text of the plain form "[-]digits[.digits][e[-]digits]", correctly rounded;
// false unless the whole text is a number. A value beyond the range gives infinity.
bool ParseDecimal(const std::string& text, Real& value);
// The value (finite, nonzero) rounded to `digits` significant decimal digits: the digit
// string (with '-' for negative values) and the power of ten of its first digit.
std::string DecimalDigits(Real a, int digits, long& exponent);

}  // namespace Extended
