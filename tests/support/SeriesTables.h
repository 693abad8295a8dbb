// SPDX-License-Identifier: MIT
// The standard series written out, to check the core's stepping against.
#pragma once

#include <vector>

namespace SeriesTables {

// The codes of one decade, 10 to 91, by series index (0 E6, 1 E12, 2 E24).
const std::vector<int>& Codes(int series);

// The float nearest to code * 10^exp, as the text "<code>e<exp>" parses.
float DecimalFloat(int code, int exp);

// Every code * 10^exp of the series with exp in [lo, hi], ascending, as floats; values that
// round onto one float (among the denormals, or beyond the range as infinity) appear once.
std::vector<float> Members(int series, int lo, int hi);

}  // namespace SeriesTables
