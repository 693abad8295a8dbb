// SPDX-License-Identifier: MIT
#include "Resistor.h"

#include <cmath>

#include "Extended.h"
#include "Series.h"

namespace Resistor {
namespace {

using X = Extended::CheckedReal;  // short name for formulas
using R = Extended::Real;

// Powers of ten. Through 1e27 they are exact (5^27 < 2^64); beyond, each entry
// is the long double nearest to the power.
constexpr int kTableMax = 63;
constexpr long double kPow10[kTableMax + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L,
    1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L,
    1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L, 1e32L, 1e33L, 1e34L, 1e35L, 1e36L, 1e37L, 1e38L,
    1e39L, 1e40L, 1e41L, 1e42L, 1e43L, 1e44L, 1e45L, 1e46L, 1e47L, 1e48L, 1e49L, 1e50L, 1e51L,
    1e52L, 1e53L, 1e54L, 1e55L, 1e56L, 1e57L, 1e58L, 1e59L, 1e60L, 1e61L, 1e62L, 1e63L,
};

constexpr long double PowerByMultiplication(int n) {
    long double p = 1.0L;
    for (int i = 0; i < n; ++i) p *= 10.0L;
    return p;
}
static_assert(kPow10[27] == PowerByMultiplication(27), "1e27 must be exact");

// x * 10^n, n >= 0, rounded once while n is within the table. Larger n is
// applied in steps that stay between x and the result, so only a result beyond
// the long double range overflows (and raises).
R TimesPow10(R x, int n) {
    X r(x);
    for (; n > kTableMax; n -= kTableMax) r = r * X(kPow10[kTableMax]);
    return (r * X(kPow10[n])).v;
}

// x / 10^n, n >= 0; underflow is quiet.
R OverPow10(R x, int n) {
    for (; n > kTableMax; n -= kTableMax) x /= kPow10[kTableMax];
    return x / kPow10[n];
}

// c * 10^(e-1): a code of decade e in ohms. The code is multiplied by the power
// (divided by it below 1 ohm) in one rounding, so while the power is exact,
// |e - 1| <= 27, the result is the decimal value correctly rounded.
R CodeValue(int code, int e) {
    const R c = code;
    return e >= 1 ? TimesPow10(c, e - 1) : OverPow10(c, 1 - e);
}

struct Normalized {
    int e;  // value = m * 10^e
    R m;    // 1 <= m < 10, give or take the last rounding
};

R MantissaIn(R value, int e) { return e >= 0 ? OverPow10(value, e) : TimesPow10(value, -e); }

// Zero, negative, NaN and infinite values fault in the logarithm.
Normalized Split(R value) {
    // The logarithm's faults; the decade is the one the x87's logarithm gives.
    if (value == 0) Extended::RaiseDivisionByZero();
    if (value < 0 || Extended::IsNan(value)) Extended::RaiseInvalidOperation();
    if (!Extended::IsFinite(value)) Extended::RaiseOverflow();
    int e = Extended::FloorLog10(value);
    R m = MantissaIn(value, e);
    // The logarithm may land on the wrong side of a decade boundary; the
    // comparison of the mantissa with 1 and 10 is exact for exact powers.
    if (m < 1.0L) {
        --e;
        m = MantissaIn(value, e);
    } else if (m >= 10.0L) {
        ++e;
        m = MantissaIn(value, e);
    }
    return {e, m};
}

// m * 10 to the nearest integer, halves to even, kept within 10..100.
int CodeOf(R m) {
    const R x = m * 10.0L;
    if (!(x >= 10.0L)) return 10;
    if (!(x <= 100.0L)) return 100;
    const R whole = Extended::Floor(x);
    const R frac = x - whole;  // exact
    int c = Extended::ToInt(whole);
    if (frac > 0.5L || (frac == 0.5L && (c & 1) != 0)) ++c;
    return c;
}

// The member a value counts as when stepping: code c of decade e, c in 10..99.
// A code of 100 is the first member of the next decade; below 1 ohm a mantissa
// of 9.5 or more counts as the next power of ten.
Normalized StepStart(R value, int& c) {
    Normalized d = Split(value);
    c = (d.e < 0 && d.m >= 9.5L) ? 100 : CodeOf(d.m);
    if (c == 100) {
        c = 10;
        ++d.e;
    }
    return d;
}

}  // namespace

R RoundToSeries(std::uint8_t series, R value) {
    const ESeries::ResistorCodes& s = ESeries::ResistorCodesOf(series);
    const Normalized d = Split(value);
    int code = 100;
    for (int i = 0; i < s.count; ++i) {
        if (d.m <= s.upper[i]) {
            code = s.codes[i];
            break;
        }
    }
    return CodeValue(code, d.e);
}

R NextHigher(std::uint8_t series, R value) {
    const ESeries::ResistorCodes& s = ESeries::ResistorCodesOf(series);
    int c = 0;
    const Normalized d = StepStart(value, c);
    int next = 100;
    for (int i = 0; i < s.count; ++i) {
        if (s.codes[i] > c) {
            next = s.codes[i];
            break;
        }
    }
    const R r = CodeValue(next, d.e);
    // Only deep in the denormal range can the rounded result fail to move.
    return r > value ? r : Extended::NextUp(value);
}

R NextLower(std::uint8_t series, R value) {
    const ESeries::ResistorCodes& s = ESeries::ResistorCodesOf(series);
    int c = 0;
    Normalized d = StepStart(value, c);
    int prev = 0;
    for (int i = s.count - 1; i >= 0; --i) {
        if (s.codes[i] < c) {
            prev = s.codes[i];
            break;
        }
    }
    if (prev == 0) {  // before the first member: the last one of the decade below
        prev = s.codes[s.count - 1];
        --d.e;
    }
    const R r = CodeValue(prev, d.e);
    // Keeps the result positive and below the argument where denormals collapse;
    // only the smallest denormal steps to zero.
    return (r < value && r > 0.0L) ? r : Extended::NextTowardZero(value);
}

float StepUp(std::uint8_t series, float value) {
    const float next = Extended::Store(X(NextHigher(series, value)));
    return next > value ? next : std::nextafter(value, HUGE_VALF);
}

float StepDown(std::uint8_t series, float value) {
    const float next = Extended::Store(X(NextLower(series, value)));
    return next < value ? next : std::nextafter(value, 0.0f);
}

}  // namespace Resistor
