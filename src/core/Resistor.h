// SPDX-License-Identifier: MIT
// The standard resistor series E6, E12 and E24.
//
// series: 0 = E6, 1 = E12, 2 = E24. Values in ohms. Every result, stored as a
// float, equals the float of the decimal series value (6.8, 680, 10000000).
// Zero fails with "Floating point division by zero", a negative value with
// "Invalid floating point operation" (both Extended::Fault).
//
// A value is split into a decade e and a mantissa m = value / 10^e, 1 <= m < 10
// (exact powers of ten give m = 1 exactly). Its two-digit code is m * 10 rounded
// to nearest, halves to even; code c of decade e is c * 10^(e-1) ohms, code 100
// the first member of the next decade. A result is formed as c * 10^(e-1), or
// c / 10^(1-e) below 1 ohm, in one rounding: the correctly rounded decimal value
// while that power is exact (up to 10^27), a few ulps off beyond; as floats,
// results equal the decimal values over the whole normal float range.
//
// RoundToSeries: the first band of the series whose upper threshold is >= m
// (a threshold belongs to the lower member; E6 4.7|6.8 at 5.85, E24 6.8|7.5 at
// 7.2, the other thresholds at the midpoints); above the last band, 10.
//
// NextHigher / NextLower: a value whose code rounds to a member counts as that
// member (1234 counts as 1200; E24 of 1234 and of 1250 both step up to 1300);
// a code that is no member of the series steps to the series value strictly
// above / below (E24: 1350 up to 1500, down to 1300; E6: 1200 up to 1500, down
// to 1000). Before the first member of a decade comes the last one of the
// decade below (NextLower E6 of 1000 is 680).
//
// Decisions for inputs the rules above leave open:
// - Below 1 ohm the split is the same (e < 0, m in 1..10, m = value * 10^-e)
//   and all of the above applies to that decade: RoundToSeries(E6, 0.47) is
//   0.47, NextHigher(E6, 0.47) 0.68. Exception when stepping: a mantissa of 9.5
//   or more counts as the power of ten above (0.97 counts as 1 ohm, so
//   NextHigher(E6, 0.97) is 1.5 and NextLower 0.68).
// - Hence NextHigher is always > its argument and NextLower always < it, and
//   results are positive. Stored as floats they move too, except among the
//   float denormals (below about 1e-43), where neighbouring series values round
//   onto one float: StepUp and StepDown below store a step and take the next
//   float there, so every walk over float working values makes progress.
//   Deep in the long double denormals (below about 1e-4949), where neighbouring
//   series values collapse, the neighbouring long double in the step's direction
//   is returned instead; NextLower of the smallest denormal underflows to 0.
// - A series index above 2 is taken as E24.
// - NaN fails with "Invalid floating point operation", infinity with
//   "Floating point overflow", as does a finite argument whose result lies
//   beyond the long double range. Results beyond the float range are returned;
//   storing them is the caller's overflow.
#pragma once

#include <cstdint>

namespace Resistor {

long double RoundToSeries(std::uint8_t series, long double value);
long double NextHigher(std::uint8_t series, long double value);
long double NextLower(std::uint8_t series, long double value);

// NextHigher / NextLower stored into a float working value (Extended::Store: beyond
// the float range is "Floating point overflow"), moving at least to the next float.
float StepUp(std::uint8_t series, float value);
float StepDown(std::uint8_t series, float value);

}  // namespace Resistor
