// SPDX-License-Identifier: MIT
// Extended-precision arithmetic that traps like an FPU with its exceptions unmasked.
//
// Extended::Real is the extended value: a 64-bit significand, rounding to nearest with
// halves to even, the x87 exponent range with its denormals. On x87 targets it is
// long double; elsewhere (VARDIN_EXTENDED_MPFR) a GNU MPFR number of precision 64 held
// in place, with the same range and rounding, so both give the same bits.
//
// Every operation on CheckedReal checks its result: a division by zero, an invalid
// operation and an overflow raise Fault at once, so a formula stops at the
// first step that fails. Underflow and inexact results are not faults.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#if VARDIN_EXTENDED_MPFR
#include "ExtendedMpfr.h"
#else
static_assert(
    std::numeric_limits<long double>::digits == 64,
    "the x87 backend needs long double with a 64-bit significand; configure with VARDIN_EXTENDED=mpfr");
#endif

namespace Extended {

#if VARDIN_EXTENDED_MPFR
#define VARDIN_EXTENDED_CONSTEXPR
#else
#define VARDIN_EXTENDED_CONSTEXPR constexpr

using Real = long double;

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
inline float ToFloat(Real a) { return static_cast<float>(a); }
inline int ToInt(Real a) { return static_cast<int>(a); }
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
#endif

// The one error type the program raises. message() is the whole text shown to
// the user (it may hold NULs, which what() would cut off).
class Fault : public std::runtime_error {
public:
    explicit Fault(std::string message) : std::runtime_error(message), message_(std::move(message)) {}
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

[[noreturn]] void RaiseDivisionByZero();
[[noreturn]] void RaiseInvalidOperation();
[[noreturn]] void RaiseOverflow();

// Checks the result of an operation on finite operands.
inline Real CheckResult(Real r) {
    if (!IsFinite(r)) {
        if (IsNan(r)) RaiseInvalidOperation();
        RaiseOverflow();
    }
    return r;
}

// An extended real with trapping arithmetic. Converts implicitly from float,
// double, long double and integers, so formulas read as written.
struct CheckedReal {
    Real v;
    VARDIN_EXTENDED_CONSTEXPR CheckedReal(long double value = 0.0L)
        : v(value) {}                                                  // NOLINT(google-explicit-constructor)
    VARDIN_EXTENDED_CONSTEXPR CheckedReal(double value) : v(value) {}  // NOLINT(google-explicit-constructor)
    VARDIN_EXTENDED_CONSTEXPR CheckedReal(float value) : v(value) {}   // NOLINT(google-explicit-constructor)
    VARDIN_EXTENDED_CONSTEXPR CheckedReal(int value) : v(value) {}     // NOLINT(google-explicit-constructor)
#if VARDIN_EXTENDED_MPFR
    CheckedReal(const Real& value) : v(value) {}  // NOLINT(google-explicit-constructor)
#endif

    friend CheckedReal operator+(CheckedReal a, CheckedReal b) { return CheckedReal(CheckResult(a.v + b.v)); }
    friend CheckedReal operator-(CheckedReal a, CheckedReal b) { return CheckedReal(CheckResult(a.v - b.v)); }
    friend CheckedReal operator*(CheckedReal a, CheckedReal b) { return CheckedReal(CheckResult(a.v * b.v)); }
    friend CheckedReal operator/(CheckedReal a, CheckedReal b) {
        if (b.v == 0) {
            if (a.v == 0 || IsNan(a.v)) RaiseInvalidOperation();
            RaiseDivisionByZero();
        }
        return CheckedReal(CheckResult(a.v / b.v));
    }
    friend CheckedReal operator-(CheckedReal a) { return CheckedReal(-a.v); }
    friend bool operator<(CheckedReal a, CheckedReal b) { return a.v < b.v; }
    friend bool operator>(CheckedReal a, CheckedReal b) { return a.v > b.v; }
    friend bool operator<=(CheckedReal a, CheckedReal b) { return a.v <= b.v; }
    friend bool operator>=(CheckedReal a, CheckedReal b) { return a.v >= b.v; }
    friend bool operator==(CheckedReal a, CheckedReal b) { return a.v == b.v; }
    friend bool operator!=(CheckedReal a, CheckedReal b) { return a.v != b.v; }
};

inline CheckedReal Abs(CheckedReal a) { return CheckedReal(Fabs(a.v)); }

// Base-10 logarithm: zero is a division by zero, a negative value an invalid operation.
inline CheckedReal Log10(CheckedReal a) {
    if (a.v == 0) RaiseDivisionByZero();
    if (a.v < 0 || IsNan(a.v)) RaiseInvalidOperation();
    return CheckedReal(CheckResult(Log10(a.v)));
}

// Storing into a single-precision working value: magnitudes that round beyond
// the largest float overflow; tiny ones underflow quietly.
inline float Store(CheckedReal a) {
    // Halfway between FLT_MAX and 2^128: from here on rounding to nearest gives infinity.
#if VARDIN_EXTENDED_MPFR
    static const Real kLimit = FromBits(0x1ffffffULL, 103);
#else
    constexpr long double kLimit = 0x1.fffffeP127L + 0x1P103L;
#endif
    if (IsNan(a.v)) RaiseInvalidOperation();
    if (!(Fabs(a.v) < kLimit)) RaiseOverflow();
    return ToFloat(a.v);
}

}  // namespace Extended
