// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "Extended.h"
#include "Faults.h"

using X = Extended::CheckedReal;  // short name for formulas

namespace {

// 2^13300, about 1e4004, and its reciprocal: beyond the range of a double-double long
// double, so built here rather than written as literals.
const X kHuge = Extended::Ldexp(1, 13300);
const X kTiny = Extended::Ldexp(1, -13300);

TEST(Extended, FaultsCarryTheirMessages) {
    EXPECT_EQ(FaultOf([] { (void)(X(1) / X(0)); }), "Floating point division by zero");
    EXPECT_EQ(FaultOf([] { (void)(X(-1) / X(0)); }), "Floating point division by zero");
    EXPECT_EQ(FaultOf([] { (void)(X(0) / X(0)); }), "Invalid floating point operation");
    EXPECT_EQ(FaultOf([] { (void)(kHuge * kHuge); }), "Floating point overflow");
    EXPECT_EQ(FaultOf([] { (void)(X(Extended::Max()) + X(Extended::Max())); }), "Floating point overflow");
    EXPECT_EQ(FaultOf([] { (void)(kHuge / kTiny); }), "Floating point overflow");
    EXPECT_EQ(FaultOf([] { (void)Extended::Log10(X(0)); }), "Floating point division by zero");
    EXPECT_EQ(FaultOf([] { (void)Extended::Log10(X(-1)); }), "Invalid floating point operation");
}

TEST(Extended, UnderflowAndInexactAreNoFaults) {
    EXPECT_NO_THROW((void)(kTiny * kTiny));
    EXPECT_EQ(Extended::Store(X(1e-50L)), 0.0f);
    EXPECT_EQ(Extended::Store(X(1) / X(3)), 1.0f / 3.0f);
}

TEST(Extended, StoreOverflowsBeyondTheFloatRange) {
    EXPECT_EQ(Extended::Store(X(FLT_MAX)), FLT_MAX);
    EXPECT_EQ(Extended::Store(X(-FLT_MAX)), -FLT_MAX);
    // Still rounds to FLT_MAX: just below the midpoint to 2^128.
    EXPECT_EQ(Extended::Store(X(Extended::NextTowardZero(0x1.fffffeP127L + 0x1P103L))), FLT_MAX);
    EXPECT_EQ(FaultOf([] { (void)Extended::Store(X(0x1.fffffeP127L + 0x1P103L)); }),
              "Floating point overflow");
    EXPECT_EQ(FaultOf([] { (void)Extended::Store(X(3.5e38L)); }), "Floating point overflow");
    EXPECT_EQ(FaultOf([] { (void)Extended::Store(X(-1e39L)); }), "Floating point overflow");
}

}  // namespace
