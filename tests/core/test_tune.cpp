// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "DividerChecked.h"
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
        bool top, tap, bottom;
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
        EXPECT_NEAR(Tune::TunedVoltage(w, c.top, c.tap, c.bottom), c.expected, 5e-4f)
            << int(c.parSel) << c.top << c.tap << c.bottom;
    }
}

TEST(Tune, TunedVoltageFaults) {
    auto w = Divider1k(5, 2.5f, 0, 1);
    w.Ru = 0.0f;
    EXPECT_EQ(FaultOf([&] { Tune::TunedVoltage(w, false, false, true); }), "Floating point division by zero");
    w = Divider1k(5, 2.5f, 0, 1);
    w.ParR = 0.0f;  // R' = 0
    EXPECT_EQ(FaultOf([&] { Tune::TunedVoltage(w, true, false, false); }), "Floating point division by zero");
    w.Rl = 0.0f;  // 0 parallel 0
    EXPECT_EQ(FaultOf([&] { Tune::TunedVoltage(w, false, true, false); }),
              "Invalid floating point operation");
    // The upper resistor paralleled to 0 beside a lower one of 0: the tap multiplies by Rl before
    // dividing by the sum, 0 / 0 (the search's order would divide 5 V by 0).
    w = Divider1k(5, 2.5f, 0, 2);
    w.Ru = w.Rl = 0.0f;
    EXPECT_EQ(FaultOf([&] { Tune::TunedVoltage(w, false, true, false); }),
              "Invalid floating point operation");
}

std::uint32_t Bits(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The voltage the search lists for the fixed pair (ru, rl) on the branch, by the plain formulas
// (Search, as FaultsImpossible holds) or the checked ones.
float SearchVoltage(Divider::WorkingValues w, Divider::Variable branch, float ru, float rl, bool checked) {
    w.Ru = ru;
    w.Rl = rl;
    w.MaxErr = std::numeric_limits<float>::infinity();
    Divider::SearchOptions options;
    options.ruFixed = options.rlFixed = true;
    float u = std::numeric_limits<float>::quiet_NaN();
    const Divider::PairSink sink = [&](const Divider::ListedPair& pair) { u = pair.u; };
    if (checked) {
        Divider::SearchChecked(w, branch, options, sink);
    } else {
        Divider::Search(w, branch, options, sink);
    }
    return u;
}

// The Tune page's voltage is the search's for the paralleled pair, bit for bit, on both of the
// search's paths: each branch's formula is the one both use. The tap with the upper resistor
// paralleled multiplies first (TunedVoltageFaults) and is left out.
TEST(Tune, TunedVoltageIsTheSearchsVoltageOfTheParalleledPair) {
    using Divider::Variable;
    const struct {
        float uh, um, ul, ru, rl, parR;
    } cases[] = {
        {5, 1.275f, 0, 3300, 1000, 10000},           // the window's defaults
        {12, 3.3f, 0.7f, 1e-3f, 9.1e8f, 4.7e3f},     // the fractions near 0 and 1
        {12, 3.3f, 0.7f, 9.1e8f, 1e-3f, 2.2e-3f},    //
        {-5, -1.2f, 3, 4.7e3f, 1.5e3f, 1e6f},        // the voltages falling, one negative
        {5, 5, 0, 1e3f, 1e3f, 1e3f},                 // the bottom branch's span 0
        {5, 0, 0, 1e3f, 1e3f, 1e3f},                 // the top branch's span 0
        {2.5f, 1, 2.5f, 1e3f, 1e3f, 1e3f},           // the tap branch's span 0
        {1e30f, 3e29f, -1e30f, 7.5f, 1.1e7f, 3.3f},  // large voltages, far-apart resistors
        {3e-30f, 1e-30f, 0, 0.1f, 0.3f, 0.2f},       // tiny voltages
    };
    const struct {
        Variable branch;
        bool top, tap, bottom;
    } branches[] = {{Variable::Top, true, false, false},
                    {Variable::Tap, false, true, false},
                    {Variable::Bottom, false, false, true}};
    for (const auto& c : cases) {
        for (const std::uint8_t parSel : {Divider::Selection::Lower, Divider::Selection::Upper}) {
            Divider::WorkingValues w = Divider1k(c.uh, c.um, c.ul, parSel);
            w.Ru = c.ru;
            w.Rl = c.rl;
            w.ParR = c.parR;
            const bool lower = parSel == Divider::Selection::Lower;
            const float ru = lower ? c.ru : Tune::Parallel(c.ru, c.parR);
            const float rl = lower ? Tune::Parallel(c.rl, c.parR) : c.rl;
            for (const auto& b : branches) {
                if (b.branch == Variable::Tap && !lower) continue;
                const float tuned = Tune::TunedVoltage(w, b.top, b.tap, b.bottom);
                for (const bool checked : {false, true}) {
                    EXPECT_EQ(Bits(tuned), Bits(SearchVoltage(w, b.branch, ru, rl, checked)))
                        << c.uh << ' ' << c.um << ' ' << c.ul << ' ' << c.ru << ' ' << c.rl << ' '
                        << int(parSel) << ' ' << int(b.branch) << ' ' << checked;
                }
            }
        }
    }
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
