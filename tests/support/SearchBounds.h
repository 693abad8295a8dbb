// SPDX-License-Identifier: MIT
// Bounds of the search walks that the tests run through: the defaults, minima and maxima
// on and off the series, equal, reversed, zero and negative maxima, below 1 ohm, float
// denormals and up to the float maximum.
#pragma once

#include <cfloat>

struct Bounds {
    float min, max;
    // Whether the step after the last value evaluated lies beyond the float range and so
    // overflows on storing: for a walk that stops on reaching max, and for one that
    // evaluates max itself (the lower walk of the bottom branch).
    bool overflowsBefore, overflowsAt;
};

inline const Bounds kBounds[] = {
    {1.0f, 10e6f, false, false},       // the defaults
    {5.0f, 10.0f, false, false},       // minimum off the series
    {1195.0f, 2000.0f, false, false},  // minimum counting as the member above it
    {1.0f, 5000.0f, false, false},     // maximum off the series
    {4700.0f, 4700.0f, false, false},  // equal
    {1e4f, 10.0f, false, false},       // reversed
    {1000.0f, 0.0f, false, false},     // maximum zero
    {1000.0f, -5.0f, false, false},    // maximum negative
    {1e-3f, 1.0f, false, false},       // below 1 ohm
    {0.97f, 3.0f, false, false},       // counts as 1 ohm
    {1e-30f, 1e-28f, false, false},   {1e-40f, 1e-38f, false, false},  // float denormals, still apart
    {1e37f, 3.3e38f, false, true},  // up to the last member below the float maximum
    {1e37f, FLT_MAX, true, true},   // the step beyond 3.3e38 overflows on storing
    {3.3e38f, FLT_MAX, true, true},   {FLT_MAX, FLT_MAX, true, true},
    {1.0f, FLT_MAX, true, true},  // every decade of the float range
};
