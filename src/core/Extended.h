// Extended-precision arithmetic that traps like an FPU with its exceptions unmasked.
//
// Every operation on X checks its result: a division by zero, an invalid
// operation and an overflow raise Fault at once, so a formula stops at the
// first step that fails. Underflow and inexact results are not faults.
#pragma once

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

static_assert(std::numeric_limits<long double>::digits == 64,
              "Vardin needs long double with a 64-bit significand (x86 extended precision); "
              "on Windows build with MinGW, not MSVC");

namespace Extended {

// The one error type the program raises; what() is the text shown to the user.
class Fault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

[[noreturn]] void RaiseDivisionByZero();
[[noreturn]] void RaiseInvalidOperation();
[[noreturn]] void RaiseOverflow();

// Checks the result of an operation on finite operands.
inline long double Checked(long double r) {
    if (!std::isfinite(r)) {
        if (std::isnan(r)) RaiseInvalidOperation();
        RaiseOverflow();
    }
    return r;
}

// An extended real with trapping arithmetic. Converts implicitly from float,
// double, long double and integers, so formulas read as written.
struct X {
    long double v;
    constexpr X(long double value = 0.0L) : v(value) {}  // NOLINT(google-explicit-constructor)
    constexpr X(double value) : v(value) {}              // NOLINT(google-explicit-constructor)
    constexpr X(float value) : v(value) {}               // NOLINT(google-explicit-constructor)
    constexpr X(int value) : v(value) {}                 // NOLINT(google-explicit-constructor)

    friend X operator+(X a, X b) { return X(Checked(a.v + b.v)); }
    friend X operator-(X a, X b) { return X(Checked(a.v - b.v)); }
    friend X operator*(X a, X b) { return X(Checked(a.v * b.v)); }
    friend X operator/(X a, X b) {
        if (b.v == 0.0L) {
            if (a.v == 0.0L || std::isnan(a.v)) RaiseInvalidOperation();
            RaiseDivisionByZero();
        }
        return X(Checked(a.v / b.v));
    }
    friend X operator-(X a) { return X(-a.v); }
    friend bool operator<(X a, X b) { return a.v < b.v; }
    friend bool operator>(X a, X b) { return a.v > b.v; }
    friend bool operator<=(X a, X b) { return a.v <= b.v; }
    friend bool operator>=(X a, X b) { return a.v >= b.v; }
    friend bool operator==(X a, X b) { return a.v == b.v; }
    friend bool operator!=(X a, X b) { return a.v != b.v; }
};

inline X Abs(X a) { return X(std::fabs(a.v)); }

// Base-10 logarithm: zero is a division by zero, a negative value an invalid operation.
inline X Log10(X a) {
    if (a.v == 0.0L) RaiseDivisionByZero();
    if (a.v < 0.0L || std::isnan(a.v)) RaiseInvalidOperation();
    return X(Checked(std::log10(a.v)));
}

// Storing into a single-precision working value: magnitudes that round beyond
// the largest float overflow; tiny ones underflow quietly.
inline float Store(X a) {
    // Halfway between FLT_MAX and 2^128: from here on rounding to nearest gives infinity.
    constexpr long double kLimit = 0x1.fffffeP127L + 0x1P103L;
    if (std::isnan(a.v)) RaiseInvalidOperation();
    if (!(std::fabs(a.v) < kLimit)) RaiseOverflow();
    return static_cast<float>(a.v);
}

}  // namespace Extended
