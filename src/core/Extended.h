// SPDX-License-Identifier: MIT
// Extended-precision arithmetic that traps like an FPU with its exceptions unmasked.
//
// Extended::Real is the extended value: a 64-bit significand, rounding to nearest with
// halves to even, the x87 exponent range with its denormals. Two backends implement it
// with the same operations: ExtendedX87.h (long double on x87 targets) and
// ExtendedMpfr.h (elsewhere, VARDIN_EXTENDED_MPFR: a GNU MPFR number of precision 64
// held in place, with the same range and rounding), so both give the same bits. This
// header chooses one and builds the checked arithmetic on it.
//
// Every operation on CheckedReal checks its result: a division by zero, an invalid
// operation and an overflow raise Fault at once, so a formula stops at the
// first step that fails. Underflow and inexact results are not faults.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#if VARDIN_EXTENDED_MPFR
#include "ExtendedMpfr.h"
#else
#include "ExtendedX87.h"
#endif

namespace Extended {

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

// floor(e * log10 2) for a binary exponent e (78913 / 2^18 ~ log10 2), off by at most one
// (more for a denormal's exponent): a first guess at a value's decimal exponent.
inline int DecimalExponentGuess(long e) {
    const long scaled = e * 78913;
    return static_cast<int>(scaled >= 0 ? scaled / 262144 : -((-scaled + 262143) / 262144));
}

// The entry of the table of ascending smallest values low[0..count) whose range holds a
// (the first one below low[1]), walked to from the guess i.
template <class R>
int EntryHolding(const R* low, int count, int i, const R& a) {
    i = i < 0 ? 0 : i >= count ? count - 1 : i;
    while (i + 1 < count && a >= low[i + 1]) ++i;
    while (i > 0 && a < low[i]) --i;
    return i;
}

// Base-10 logarithm: zero is a division by zero, a negative value an invalid operation.
inline CheckedReal Log10(CheckedReal a) {
    if (a.v == 0) RaiseDivisionByZero();
    if (a.v < 0 || IsNan(a.v)) RaiseInvalidOperation();
    return CheckedReal(CheckResult(Log10(a.v)));
}

// Halfway between FLT_MAX and 2^128 (2^128 - 2^103, exact in every long double): from
// here on rounding to a float gives infinity.
inline constexpr long double kFloatOverflowLimit = 0x1.fffffeP127L + 0x1P103L;

// Storing into a single-precision working value: magnitudes that round beyond
// the largest float overflow; tiny ones underflow quietly.
inline float Store(CheckedReal a) {
    static const Real kLimit = kFloatOverflowLimit;
    if (IsNan(a.v)) RaiseInvalidOperation();
    if (!(Fabs(a.v) < kLimit)) RaiseOverflow();
    return ToFloat(a.v);
}

}  // namespace Extended
