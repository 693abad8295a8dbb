// SPDX-License-Identifier: MIT
// Extended::Real off x87: a GNU MPFR number of precision 64 kept inside the value
// (MPFR's custom interface, no heap), computed in the x87 exponent range (MPFR's
// emin -16444, emax 16384) with denormals, so every result has the x87's bits.
#pragma once

#include <gmp.h>
#include <mpfr.h>

#include <cstdint>
#include <iosfwd>
#include <string>

#include "ExtendedFormat.h"

#define VARDIN_EXTENDED_CONSTEXPR

namespace Extended {

// The extended value is no hardware type: plain long double arithmetic does not give its
// bits, nor are its bytes the x87's.
inline constexpr bool kRealIsLongDouble = false;

struct Real {
    static constexpr int kPrecision = 64;
    static constexpr int kLimbs = (kPrecision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;

    // MPFR's custom representation: kind (sign included), exponent of a regular number
    // (value = 0.1xxx * 2^exp), significand limbs.
    int kind = MPFR_ZERO_KIND;
    mpfr_exp_t exp = 0;
    mp_limb_t limbs[kLimbs] = {};

    Real() = default;
    Real(int value);          // NOLINT(google-explicit-constructor)
    Real(float value);        // NOLINT(google-explicit-constructor)
    Real(double value);       // NOLINT(google-explicit-constructor)
    Real(long double value);  // NOLINT(google-explicit-constructor); rounded to 64 bits where wider

    explicit operator float() const;
    explicit operator double() const;
    explicit operator long double() const;

    Real& operator+=(const Real& b);
    Real& operator-=(const Real& b);
    Real& operator*=(const Real& b);
    Real& operator/=(const Real& b);
};

Real operator+(const Real& a, const Real& b);
Real operator-(const Real& a, const Real& b);
Real operator*(const Real& a, const Real& b);
Real operator/(const Real& a, const Real& b);
Real operator-(const Real& a);
bool operator<(const Real& a, const Real& b);
bool operator>(const Real& a, const Real& b);
bool operator<=(const Real& a, const Real& b);
bool operator>=(const Real& a, const Real& b);
bool operator==(const Real& a, const Real& b);
bool operator!=(const Real& a, const Real& b);
std::ostream& operator<<(std::ostream& os, const Real& a);

bool IsNan(const Real& a);
bool IsFinite(const Real& a);
Real Fabs(const Real& a);
Real Floor(const Real& a);
Real Log10(const Real& a);
Real Exp(const Real& a);
Real Ldexp(const Real& a, int e);
Real NextUp(const Real& a);
Real NextTowardZero(const Real& a);
float ToFloat(const Real& a);
int ToInt(const Real& a);  // truncates, as a cast does
long double ToLongDouble(const Real& a);
Real Max();
Real DenormMin();
Real FromBits(std::uint64_t sig, int exp);
void Decompose(const Real& a, std::uint64_t& sig, int& exp);
// The value's bits in the x87 format (ExtendedFormat.h); zero, infinities and NaN with a
// zero significand, denormals with the exponent field 0 and their significand normalised.
void StoredBits(const Real& a, std::uint64_t& significand, unsigned& signExponent);

// The layout the x87 gives: x = Significand(x) * 2^(BinaryExponent(x) - 63) for a
// finite nonzero normal x.
int BinaryExponent(const Real& a);
// floor(log10(a)) for a finite a > 0 as the x87's log10l gives it (a decade off just
// beside some powers of ten), from its boundaries generated on x86 (Extended.cpp).
int FloorLog10(const Real& a);
std::uint64_t Significand(const Real& a);

// Decimal text of the plain form "[-]digits[.digits][e[-]digits]", correctly rounded;
// false unless the whole text is a number. A value beyond the range gives infinity.
bool ParseDecimal(const std::string& text, Real& value);
// The value correctly rounded to `digits` significant decimal digits (halves to even):
// the digit string (with '-' for negative values) and the power of ten of its first digit.
std::string DecimalDigits(const Real& a, int digits, long& exponent);

}  // namespace Extended
