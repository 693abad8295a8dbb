// SPDX-License-Identifier: MIT
// Extended-precision arithmetic that traps like an FPU with its exceptions unmasked.
//
// Every operation on CheckedReal checks its result: a division by zero, an invalid
// operation and an overflow raise Fault at once, so a formula stops at the
// first step that fails. Underflow and inexact results are not faults.
#pragma once

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

static_assert(std::numeric_limits<long double>::digits == 64,
              "Vardin needs long double with a 64-bit significand (x86 extended precision); "
              "on Windows build with MinGW, not MSVC");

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
inline long double CheckResult(long double r) {
    if (!std::isfinite(r)) {
        if (std::isnan(r)) RaiseInvalidOperation();
        RaiseOverflow();
    }
    return r;
}

// An extended real with trapping arithmetic. Converts implicitly from float,
// double, long double and integers, so formulas read as written.
struct CheckedReal {
    long double v;
    constexpr CheckedReal(long double value = 0.0L) : v(value) {}  // NOLINT(google-explicit-constructor)
    constexpr CheckedReal(double value) : v(value) {}              // NOLINT(google-explicit-constructor)
    constexpr CheckedReal(float value) : v(value) {}               // NOLINT(google-explicit-constructor)
    constexpr CheckedReal(int value) : v(value) {}                 // NOLINT(google-explicit-constructor)

    friend CheckedReal operator+(CheckedReal a, CheckedReal b) { return CheckedReal(CheckResult(a.v + b.v)); }
    friend CheckedReal operator-(CheckedReal a, CheckedReal b) { return CheckedReal(CheckResult(a.v - b.v)); }
    friend CheckedReal operator*(CheckedReal a, CheckedReal b) { return CheckedReal(CheckResult(a.v * b.v)); }
    friend CheckedReal operator/(CheckedReal a, CheckedReal b) {
        if (b.v == 0.0L) {
            if (a.v == 0.0L || std::isnan(a.v)) RaiseInvalidOperation();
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

inline CheckedReal Abs(CheckedReal a) { return CheckedReal(std::fabs(a.v)); }

// Base-10 logarithm: zero is a division by zero, a negative value an invalid operation.
inline CheckedReal Log10(CheckedReal a) {
    if (a.v == 0.0L) RaiseDivisionByZero();
    if (a.v < 0.0L || std::isnan(a.v)) RaiseInvalidOperation();
    return CheckedReal(CheckResult(std::log10(a.v)));
}

// Storing into a single-precision working value: magnitudes that round beyond
// the largest float overflow; tiny ones underflow quietly.
inline float Store(CheckedReal a) {
    // Halfway between FLT_MAX and 2^128: from here on rounding to nearest gives infinity.
    constexpr long double kLimit = 0x1.fffffeP127L + 0x1P103L;
    if (std::isnan(a.v)) RaiseInvalidOperation();
    if (!(std::fabs(a.v) < kLimit)) RaiseOverflow();
    return static_cast<float>(a.v);
}

}  // namespace Extended
