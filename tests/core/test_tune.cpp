// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "Extended.h"
#include "Faults.h"
#include "Tune.h"

namespace {

// Checks the parallel resistance, the voltage that results when one resistor is paralleled, and
// the ladder of parallel values. The voltage tests share a divider of two equal 1000 resistors
// with 10000 as the parallel one, so whichever side is selected drops to about 909.09. Failures
// are compared by message text, which FaultOf returns after running the lambda.
Divider::WorkingValues Divider1k(float uh, float um, float ul, std::uint8_t parSel) {
    Divider::WorkingValues w;
    w.Uh = uh;
    w.Um = um;
    w.Ul = ul;
    w.Ru = w.Rl = 1000.0f;
    w.ParR = 10000.0f;
    w.ParSel = parSel;
    return w;
}

TEST(Tune, Parallel) {
    EXPECT_EQ(Tune::Parallel(1000.0f, 10000.0f), static_cast<float>(10000000.0L / 11000.0L));
    EXPECT_EQ(Tune::Parallel(1000.0f, 1000.0f), 500.0f);
    EXPECT_EQ(Tune::Parallel(0.0f, 1000.0f), 0.0f);
    EXPECT_EQ(FaultOf([] { Tune::Parallel(0.0f, 0.0f); }), "Invalid floating point operation");
    // The sum in the denominator is zero but the product is not, which gives a different fault
    // from 0/0 above.
    EXPECT_EQ(FaultOf([] { Tune::Parallel(-1000.0f, 1000.0f); }), "Floating point division by zero");
}

TEST(Tune, TunedVoltageByResultAndSelection) {
    const struct {
        float uh, um, ul;
        std::uint8_t parSel;
        bool top, middle, bottom;
        float expected;
    } cases[] = {
        {5, 0, 0, 1, false, true, false, 2.381f},    // lower paralleled, tap voltage
        {5, 0, 0, 2, false, true, false, 2.619f},    // upper paralleled
        {0, 2.5f, 0, 1, true, false, false, 5.25f},  // top voltage
        {0, 2.5f, 0, 2, true, false, false, 2.5f + 2.5f * 909.0909f / 1000.0f},
        {5, 2.5f, 0, 1, false, false, true, 2.5f - 909.0909f * 2.5f / 1000.0f},
        {5, 2.5f, 0, 2, false, false, true, 2.5f - 2.5f * 1000.0f / 909.0909f},
        {5, 2.5f, 0, 0, true, true, true, 0.0f},     // nothing selected
        {5, 2.5f, 0, 1, false, false, false, 0.0f},  // no result voltage chosen
        {5, 2.5f, 0, 1, true, true, false, 2.381f},  // the last checked wins
    };
    for (const auto& c : cases) {
        const auto w = Divider1k(c.uh, c.um, c.ul, c.parSel);
        // The tolerance covers expected values written to three decimals: 5 * 909.09 / 1909.09 is
        // 2.38095, listed as 2.381.
        EXPECT_NEAR(Tune::TunedVoltage(w, c.top, c.middle, c.bottom), c.expected, 5e-4f)
            << int(c.parSel) << c.top << c.middle << c.bottom;
    }
}

TEST(Tune, TunedVoltageFaults) {
    auto w = Divider1k(5, 2.5f, 0, 1);
    w.Ru = 0.0f;
    EXPECT_EQ(FaultOf([&] { Tune::TunedVoltage(w, false, false, true); }), "Floating point division by zero");
    // Rebuilt so that the zero Ru does not carry over. The last case below does rely on ParR
    // staying 0.
    w = Divider1k(5, 2.5f, 0, 1);
    w.ParR = 0.0f;  // R' = 0
    EXPECT_EQ(FaultOf([&] { Tune::TunedVoltage(w, true, false, false); }), "Floating point division by zero");
    w.Rl = 0.0f;  // 0 parallel 0
    EXPECT_EQ(FaultOf([&] { Tune::TunedVoltage(w, false, true, false); }),
              "Invalid floating point operation");
}

TEST(Tune, LadderSpansOneDecadeHighFirst) {
    Divider::WorkingValues w;
    w.Reihe = 0;
    w.ParLow = 10000.0f;
    w.ParTable[7] = 123.0f;
    Tune::FillLadder(w, 6);
    // Index 0 holds ten times ParLow and the last index ParLow itself, so an E6 decade fills seven
    // entries, both ends included.
    const float e6[] = {100000, 68000, 47000, 33000, 22000, 15000, 10000};
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(w.ParTable[i], e6[i]) << i;
    EXPECT_EQ(w.ParTable[7], 123.0f);  // above the maximum: untouched

    w.Reihe = 2;
    w.ParLow = 22000.0f;
    Tune::FillLadder(w, 24);
    EXPECT_EQ(w.ParTable[24], 22000.0f);
    EXPECT_EQ(w.ParTable[0], 220000.0f);

    w.ParLow = 23456.0f;  // not a series value: starts from the nearest one
    Tune::FillLadder(w, 24);
    EXPECT_EQ(w.ParTable[24], 24000.0f);
}

TEST(Tune, LadderFromZeroFailsAndKeepsTheOldLadder) {
    Divider::WorkingValues w;
    // Entry 3 lies inside the range a successful fill would write, so a surviving 7 shows that the
    // fault came before this entry was overwritten.
    w.ParTable[3] = 7.0f;
    EXPECT_EQ(FaultOf([&] { Tune::FillLadder(w, 10); }), "Floating point division by zero");
    EXPECT_EQ(w.ParTable[3], 7.0f);
    w.ParLow = -10.0f;
    EXPECT_EQ(FaultOf([&] { Tune::FillLadder(w, 10); }), "Invalid floating point operation");
}

}  // namespace
