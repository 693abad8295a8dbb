// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "Convert.h"
#include "Extended.h"
#include "Faults.h"
#include "Resistor.h"
#include "SeriesTables.h"

namespace {

// A value beyond the range of a double-double long double: parsed, not a literal.
Extended::Real Big(const char* text) { return Convert::StrToFloat(text); }

// These numbers select the series in the Resistor calls; the last test passes the same 0, 1 and 2
// directly.
constexpr std::uint8_t kE6 = 0;
constexpr std::uint8_t kE12 = 1;
constexpr std::uint8_t kE24 = 2;

using SeriesTables::Codes;
using SeriesTables::DecimalFloat;
using SeriesTables::Members;

enum class Op { Round, Up, Down };

// Lets one table mix the three operations. The return after the switch serves only a value outside
// the enumeration.
Extended::Real Apply(Op op, std::uint8_t series, Extended::Real v) {
    switch (op) {
        case Op::Round: return Resistor::RoundToSeries(series, v);
        case Op::Up: return Resistor::NextHigher(series, v);
        case Op::Down: return Resistor::NextLower(series, v);
    }
    return 0;
}

// The expected value is a float and results are narrowed to float before the comparison, so the
// last bits of the extended arithmetic do not count. The argument stays extended, which keeps
// 0.47L and 0.47f apart as inputs.
struct Case {
    Op op;
    std::uint8_t series;
    Extended::Real value;
    float expected;
};

TEST(Resistor, WorkedValuesAndBandEdges) {
    // Rounding goes by bands: between 4700 and 6800 the midpoint is 5750, yet 5850 still gives
    // 4700. Stepping first rounds the argument to a two-digit code: 1150 is 11.5, counts as 12,
    // and the next E24 member is 1300, so 1200 is passed over.
    const Case cases[] = {
        // Bands: a threshold belongs to the lower value; 5.85 and 7.2 are off-midpoint.
        {Op::Round, kE6, 5800, 4700.0f},
        {Op::Round, kE6, 5900, 6800.0f},
        {Op::Round, kE6, 5850, 4700.0f},
        {Op::Round, kE6, 5851, 6800.0f},
        {Op::Round, kE6, 5750, 4700.0f},
        {Op::Round, kE6, 1250, 1000.0f},
        {Op::Round, kE6, 1251, 1500.0f},
        {Op::Round, kE6, 8400, 6800.0f},
        {Op::Round, kE6, 8401, 10000.0f},
        {Op::Round, kE24, 3450, 3300.0f},
        {Op::Round, kE24, 3460, 3600.0f},
        {Op::Round, kE24, 7200, 6800.0f},
        {Op::Round, kE24, 7210, 7500.0f},
        {Op::Round, kE24, 7150, 6800.0f},
        {Op::Round, kE24, 9550, 9100.0f},
        {Op::Round, kE24, 9551, 10000.0f},
        {Op::Round, kE12, 96, 100.0f},
        {Op::Round, kE12, 1000, 1000.0f},
        {Op::Round, kE12, 1, 1.0f},
        {Op::Round, kE12, 9.1L, 8.2f},
        {Op::Round, kE12, 9.11L, 10.0f},
        {Op::Round, kE12, 5.15L, 4.7f},
        {Op::Round, kE24, 6.8L, 6.8f},
        {Op::Round, kE24, 1e30L, 1e30f},
        // Stepping from members.
        {Op::Up, kE6, 68000, 100000.0f},
        {Op::Up, kE6, 1000, 1500.0f},
        {Op::Up, kE12, 1000, 1200.0f},
        {Op::Up, kE24, 1000, 1100.0f},
        {Op::Up, kE6, 1, 1.5f},
        {Op::Up, kE24, 9100000, 10000000.0f},
        {Op::Up, kE24, 4.7L, 5.1f},
        {Op::Up, kE24, 1e30L, 1.1e30f},
        {Op::Down, kE6, 1000, 680.0f},
        {Op::Down, kE12, 1000, 820.0f},
        {Op::Down, kE24, 1000, 910.0f},
        {Op::Down, kE24, 10, 9.1f},
        {Op::Down, kE6, 1, 0.68f},
        {Op::Down, kE12, 6.8L, 5.6f},
        // Codes rounding to a member count as it (12.34 and 12.5 -> 12, 11.8 -> 12).
        {Op::Up, kE24, 1234, 1300.0f},
        {Op::Up, kE24, 1250, 1300.0f},
        {Op::Up, kE12, 1234, 1500.0f},
        {Op::Down, kE12, 1180, 1000.0f},
        {Op::Down, kE24, 1250, 1100.0f},
        {Op::Up, kE24, 1150, 1300.0f},
        // Code 100 is the first member of the next decade.
        {Op::Up, kE24, 9960, 11000.0f},
        {Op::Down, kE24, 9960, 9100.0f},
        // Codes off the series step strictly past the argument (13.5 -> 14, 14.5 -> 14).
        {Op::Up, kE24, 1350, 1500.0f},
        {Op::Down, kE24, 1350, 1300.0f},
        {Op::Up, kE6, 1200, 1500.0f},
        {Op::Down, kE6, 1200, 1000.0f},
        {Op::Up, kE6, 1450, 1500.0f},
        {Op::Down, kE6, 9000, 6800.0f},
        {Op::Up, kE24, 9.6L, 10.0f},
        {Op::Down, kE24, 9.6L, 9.1f},
        {Op::Up, kE12, 5, 5.6f},
        {Op::Down, kE12, 5, 4.7f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<float>(Apply(c.op, c.series, c.value)), c.expected)
            << "op " << static_cast<int>(c.op) << " series " << int(c.series) << " value " << double(c.value);
    }
}

TEST(Resistor, BelowOneOhm) {
    // Below 1 ohm the limit for counting as the next power of ten is lower. Above it 9.6 has code
    // 96 and steps up to 10, while 0.0096 counts as 0.01 and steps up to 0.011. For the same
    // reason 0.97 goes to 1.5 in E6, but 0.94 goes to 1 in E24.
    const Case cases[] = {
        // The decade below 1 ohm uses the same bands and codes.
        {Op::Round, kE6, 0.47L, 0.47f},
        {Op::Round, kE6, 0.47f, 0.47f},
        {Op::Round, kE6, 0.059L, 0.068f},
        {Op::Round, kE6, 0.057L, 0.047f},
        {Op::Round, kE12, 0.0999L, 0.1f},
        {Op::Round, kE24, 0.952L, 0.91f},
        {Op::Round, kE24, 1e-30L, 1e-30f},
        {Op::Round, kE24, 3.4e-30L, 3.3e-30f},
        {Op::Up, kE6, 0.47f, 0.68f},
        {Op::Down, kE6, 0.47f, 0.33f},
        {Op::Up, kE6, 0.4L, 0.47f},
        {Op::Down, kE6, 0.4L, 0.33f},
        {Op::Up, kE24, 0.94L, 1.0f},
        {Op::Down, kE24, 0.94L, 0.91f},
        {Op::Up, kE12, 0.1f, 0.12f},
        {Op::Down, kE12, 0.1f, 0.082f},
        {Op::Up, kE12, 1e-30L, 1.2e-30f},
        {Op::Down, kE12, 1e-30L, 8.2e-31f},
        // A mantissa of 9.5 or more counts as the power of ten above.
        {Op::Up, kE6, 0.97L, 1.5f},
        {Op::Down, kE6, 0.97L, 0.68f},
        {Op::Up, kE24, 0.955L, 1.1f},
        {Op::Down, kE24, 0.955L, 0.91f},
        {Op::Up, kE6, 0.097f, 0.15f},
        {Op::Up, kE24, 0.0096L, 0.011f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<float>(Apply(c.op, c.series, c.value)), c.expected)
            << "op " << static_cast<int>(c.op) << " series " << int(c.series) << " value " << double(c.value);
    }
}

TEST(Resistor, ExactPowersOfTen) {
    Extended::Real p = 1.0L;
    // Powers of ten up to 10^27 fit a 64-bit significand, since 5^27 is below 2^64. On such a long
    // double the repeated product stays exact and rounding can be held to ==.
    for (int k = 0; k <= 27; ++k, p *= 10.0L) {
        EXPECT_EQ(Resistor::RoundToSeries(kE24, p), p) << k;
        EXPECT_EQ(Resistor::RoundToSeries(kE6, p), p) << k;
        // The member after 10^k in E24 is 11 * 10^(k - 1), and the one before it in E12 is 82 *
        // 10^(k - 2); for k = 3 that is 1100 and 820.
        EXPECT_EQ(static_cast<float>(Resistor::NextHigher(kE24, p)), DecimalFloat(11, k - 1)) << k;
        EXPECT_EQ(static_cast<float>(Resistor::NextLower(kE12, p)), DecimalFloat(82, k - 2)) << k;
    }
}

// A walk from 1 ohm to the default upper bound of 10e6, stored as floats the way
// the search stores its resistors, meets every member and lands on the bound.
TEST(Resistor, WalksUpAndDownOverSevenDecades) {
    for (std::uint8_t series : {kE6, kE12, kE24}) {
        const std::vector<float> members = Members(series, -1, 5);
        // Guards the loops below against a short table: seven decades of E6 must give 42 members.
        ASSERT_EQ(members.size(), 7 * Codes(series).size());
        float r = 1.0f;
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Stops at the first mismatch, since every later step starts from this value and would
            // fail as well.
            ASSERT_EQ(r, members[i]) << "series " << int(series) << " step " << i;
            // The step starts from the stored float and not from the extended result, so rounding
            // to float must not make the next step repeat or miss a member.
            r = Extended::Store(Resistor::NextHigher(series, r));
        }
        EXPECT_EQ(r, 10e6f);
        // The index is tested before it is decremented, so the unsigned i runs down to 0 without
        // wrapping. The walk begins at 10e6, one step above the last member.
        for (std::size_t i = members.size(); i-- > 0;) {
            r = Extended::Store(Resistor::NextLower(series, r));
            ASSERT_EQ(r, members[i]) << "series " << int(series) << " step " << i;
        }
    }
}

// The same over the normal float range: every member, up to where storing overflows.
TEST(Resistor, WalksOverTheFloatRange) {
    for (std::uint8_t series : {kE6, kE12, kE24}) {
        std::vector<float> members = Members(series, -38, 37);
        // The top decade reaches 91e37, beyond FLT_MAX, so its upper members are dropped as
        // infinities. The negated comparison would drop a NaN too.
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [](float f) { return !(f >= FLT_MIN) || std::isinf(f); }),
                      members.end());
        float r = members.front();
        for (std::size_t i = 0; i < members.size(); ++i) {
            ASSERT_EQ(r, members[i]) << "series " << int(series) << " step " << i;
            ASSERT_EQ(static_cast<float>(Resistor::RoundToSeries(series, r)), r);
            // The last member is not stepped from, so r is still the largest one when the overflow
            // is checked below.
            if (i + 1 < members.size()) r = Extended::Store(Resistor::NextHigher(series, r));
        }
        // The step itself succeeds in the extended range: in E24 it goes from 3.3e38 to 3.6e38.
        // The fault comes only when that is stored as a float.
        const Extended::Real beyond = Resistor::NextHigher(series, r);
        EXPECT_GT(beyond, static_cast<Extended::Real>(FLT_MAX));
        EXPECT_THROW((void)Extended::Store(beyond), Extended::Fault);
        // Starts one lower than the walk above because r already is the last member.
        for (std::size_t i = members.size() - 1; i-- > 0;) {
            r = Extended::Store(Resistor::NextLower(series, r));
            ASSERT_EQ(r, members[i]) << "series " << int(series) << " step " << i;
        }
    }
}

// Over a sweep of floats, members and their float neighbours: NextHigher gives a
// member strictly above, skipping at most the member the argument counts as
// (which lies within half a code step, 5 %, above it); NextLower likewise below;
// RoundToSeries gives one of the two members enclosing the argument.
TEST(Resistor, StepsStrictlyAndSkipsAtMostTheMemberCountedAs) {
    for (std::uint8_t series : {kE6, kE12, kE24}) {
        // Reaches past the sweep of 1e-6 to 1e30 at both ends, so the searches below find a member
        // on either side of x and may step back by one.
        const std::vector<float> members = Members(series, -8, 31);
        std::vector<float> xs;
        for (float x = 1e-6f; x <= 1e30f; x *= 1.0031f) xs.push_back(x);
        for (float m : members) {
            if (m < 1e-6f || m > 1e30f) continue;
            // The floats next to a member matter most: one ulp below it the argument counts as
            // that member, and a step must still not return the argument or turn back.
            xs.insert(xs.end(), {m, std::nextafter(m, 0.0f), std::nextafter(m, HUGE_VALF)});
        }
        for (float x : xs) {
            // Counting as a member above: half a code step, or a mantissa >= 9.5 below 1 ohm.
            const float reach = x < 1.0f ? 0.0527f : 0.0501f;

            const float h = static_cast<float>(Resistor::NextHigher(series, x));
            ASSERT_GT(h, x) << int(series) << " " << x;
            const auto hi = std::lower_bound(members.begin(), members.end(), h);
            ASSERT_TRUE(hi != members.end() && *hi == h) << int(series) << " " << x << " -> " << h;
            // First member strictly above x. For 1150 in E24 that is 1200 while h is 1300: the
            // distance is 1, and the skipped 1200 is 50 away, within 0.0501 * 1150 = 57.6.
            const auto firstAbove = std::upper_bound(members.begin(), members.end(), x);
            ASSERT_LE(hi - firstAbove, 1) << int(series) << " " << x << " -> " << h;
            if (hi != firstAbove) {
                ASSERT_LE(*firstAbove - x, reach * x) << int(series) << " " << x;
            }

            const float l = static_cast<float>(Resistor::NextLower(series, x));
            ASSERT_LT(l, x) << int(series) << " " << x;
            ASSERT_GT(l, 0.0f);
            const auto lo = std::lower_bound(members.begin(), members.end(), l);
            ASSERT_TRUE(lo != members.end() && *lo == l) << int(series) << " " << x << " -> " << l;
            // Last member strictly below x. For 1250 in E24 that is 1200 while l is 1100, again
            // one skipped member, 50 away.
            const auto lastBelow = std::lower_bound(members.begin(), members.end(), x) - 1;
            ASSERT_LE(lastBelow - lo, 1) << int(series) << " " << x << " -> " << l;
            if (lo != lastBelow) {
                // The wider reach is not needed here: the 9.5 rule moves an argument up to a power
                // of ten, so it cannot make a member below x count.
                ASSERT_LE(x - *lastBelow, 0.0501f * x) << int(series) << " " << x;
            }

            const float r = static_cast<float>(Resistor::RoundToSeries(series, x));
            // First member not below x. If x is itself a member only x is accepted; otherwise
            // either this one or the one before it will do.
            const auto up = std::lower_bound(members.begin(), members.end(), x);
            ASSERT_TRUE(r == *up || r == *(up - (*up == x ? 0 : 1)))
                << int(series) << " " << x << " -> " << r;
        }
    }
}

TEST(Resistor, ExtremeMagnitudesStayPositiveAndMove) {
    const Extended::Real tiny = Extended::DenormMin();
    for (std::uint8_t series : {kE6, kE12, kE24}) {
        // Up from the smallest denormal to 1 ohm, down from 1e-4900 to zero.
        Extended::Real r = tiny;
        int steps = 0;
        // The step limit only guards against an endless loop. Some 4950 decades of 24 members need
        // about 119000 steps, well under 200000.
        while (r < 1.0L && steps < 200000) {
            const Extended::Real next = Resistor::NextHigher(series, r);
            ASSERT_GT(next, r);
            r = next;
            ++steps;
        }
        EXPECT_EQ(r, 1.0L);
        r = Big("1e-4900");
        steps = 0;
        while (r > 0.0L && steps < 200000) {
            const Extended::Real next = Resistor::NextLower(series, r);
            ASSERT_LT(next, r);
            // Zero may be reached only from the smallest denormal; from a larger value it would
            // mean that the step skipped what is still representable.
            ASSERT_TRUE(next > 0.0L || r == tiny);
            r = next;
            ++steps;
        }
        EXPECT_EQ(r, 0.0L);
        EXPECT_GT(Resistor::RoundToSeries(series, tiny), 0.0L);

        // Up from 1e4900 until the extended range ends in an overflow fault.
        r = Big("1e4900");
        steps = 0;
        // The overflow is the expected way out. If the limit ends the loop instead, the line after
        // it records a failure.
        try {
            while (steps < 200000) {
                const Extended::Real next = Resistor::NextHigher(series, r);
                ASSERT_TRUE(Extended::IsFinite(next));
                ASSERT_GT(next, r);
                r = next;
                ++steps;
            }
            ADD_FAILURE() << "no overflow";
        } catch (const Extended::Fault& e) {
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
        // r keeps the last value before the throw, so this shows that the fault did not come a
        // decade or more too early.
        EXPECT_GT(r, Big("1e4931"));
    }
}

TEST(Resistor, Faults) {
    using F = Extended::Real (*)(std::uint8_t, Extended::Real);
    const Extended::Real inf = std::numeric_limits<long double>::infinity();
    const Extended::Real nan = std::numeric_limits<long double>::quiet_NaN();
    // The casts give the three functions one pointer type, which the braced list needs.
    for (F f : {F(Resistor::RoundToSeries), F(Resistor::NextHigher), F(Resistor::NextLower)}) {
        for (std::uint8_t series : {kE6, kE12, kE24}) {
            // Zero of either sign is reported as a division by zero, while negative numbers and
            // NaN are invalid operations, and infinity counts as overflow.
            EXPECT_EQ(FaultOf(f, series, 0.0L), "Floating point division by zero");
            EXPECT_EQ(FaultOf(f, series, -0.0L), "Floating point division by zero");
            EXPECT_EQ(FaultOf(f, series, -1000.0L), "Invalid floating point operation");
            EXPECT_EQ(FaultOf(f, series, -1e-30L), "Invalid floating point operation");
            EXPECT_EQ(FaultOf(f, series, nan), "Invalid floating point operation");
            EXPECT_EQ(FaultOf(f, series, inf), "Floating point overflow");
        }
    }
    // Results beyond the extended range overflow instead of returning infinity.
    const Extended::Real max = Extended::Max();  // 1.19e4932
    // The step would give 1.5e4932, above the maximum of 1.19e4932. For the maximum itself, code
    // 11.9 counts as 12: rounding in E24 would need 1.2e4932 and stepping up 1.3e4932, so both
    // fault.
    EXPECT_EQ(FaultOf(Resistor::NextHigher, kE6, Big("1e4932")), "Floating point overflow");
    EXPECT_EQ(FaultOf(Resistor::NextHigher, kE24, max), "Floating point overflow");
    EXPECT_EQ(FaultOf(Resistor::RoundToSeries, kE24, max), "Floating point overflow");
    // These results still fit. They are compared as ratios because a double cannot hold the
    // values, and since 1e-17 is finer than the spacing of doubles around 1, the narrowed ratio
    // must be exactly 1.
    EXPECT_NEAR(static_cast<double>(Resistor::NextHigher(kE24, Big("1e4932")) / Big("1.1e4932")), 1.0L,
                1e-17L);
    EXPECT_NEAR(static_cast<double>(Resistor::RoundToSeries(kE6, max) / Big("1e4932")), 1.0L, 1e-17L);
    EXPECT_NEAR(static_cast<double>(Resistor::NextLower(kE24, max) / Big("1.1e4932")), 1.0L, 1e-17L);
}

}  // namespace

// Float working values: every step moves, also among the float denormals where
// neighbouring series values round onto one float.
TEST(ResistorStep, FloatStepsAlwaysMove) {
    for (std::uint8_t series : {0, 1, 2}) {
        // Moving to the next float before multiplying is what keeps the sweep going: for the
        // smallest denormals a factor of 1.01 alone rounds back to the same float.
        for (float f = std::numeric_limits<float>::denorm_min(); f < 1e-36f;
             f = std::nextafter(f, 1.0f) * 1.01f) {
            EXPECT_GT(Resistor::StepUp(series, f), f) << f;
            const float down = Resistor::StepDown(series, f);
            EXPECT_LT(down, f) << f;
            // Zero is allowed, as no positive float lies below the smallest denormal.
            EXPECT_GE(down, 0.0f) << f;
        }
        // 6800 belongs to all three series, so the differing results show the step of each: 10000
        // in E6, 8200 in E12, 7500 in E24.
        EXPECT_EQ(Resistor::StepUp(series, 6800.0f), series == 2   ? 7500.0f
                                                     : series == 1 ? 8200.0f
                                                                   : 10000.0f);
        EXPECT_EQ(Resistor::StepDown(series, 10000.0f), series == 2   ? 9100.0f
                                                        : series == 1 ? 8200.0f
                                                                      : 6800.0f);
    }
    EXPECT_THROW(Resistor::StepUp(2, 3.4e38f), Extended::Fault);  // 3.6e38 is beyond the float range
}
