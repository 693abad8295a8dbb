// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Extended.h"
#include "Faults.h"
#include "Resistor.h"
#include "Series.h"

using ESeries::Id;

namespace {

// IEC 60063, as printed.
const std::vector<int> kIecE48 = {100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                                  178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                                  316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                                  562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};
// Each E96 code is every second E192 code, and each E48 code every second E96 code, so the three
// tables must be edited together. The codes are ascending three-digit integers and the tests below
// depend on that order.
const std::vector<int> kIecE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150, 154, 158,
    162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255,
    261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
const std::vector<int> kIecE192 = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123, 124, 126,
    127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152, 154, 156, 158, 160,
    162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203,
    205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328,
    332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530,
    536, 542, 549, 556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

// Pairs a series with its expected codes. The pointer does not own the vector: it refers to one of
// the tables above, which live as long as the program.
struct Table {
    Id id;
    const std::vector<int>* codes;
};
const Table kTables[] = {{Id::E48, &kIecE48}, {Id::E96, &kIecE96}, {Id::E192, &kIecE192}};

// The float nearest to code * 10^exp, by the standard library's from_chars (not strtof).
float Nearest(int code, int exp) {
    // Text such as "511e-2" is converted in one correctly rounded step; computing 511 * 0.01 in
    // floating point could land on a neighbouring float. If the value is outside the float range,
    // from_chars leaves f untouched, so the result is 0 for too small and too large alike, and
    // callers filter with f > 0.
    const std::string text = std::to_string(code) + "e" + std::to_string(exp);
    float f = 0;
    std::from_chars(text.data(), text.data() + text.size(), f);
    return f;
}

// The callers pass integer digits and an exponent, never a decimal point, so the locale's
// separator cannot change what strtold reads.
Extended::Real Decimal(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

// The codes are checked against the printed tables first, because the later tests derive their
// expectations from these same tables.
TEST(Series, CodesAreTheIecTables) {
    for (const Table& t : kTables) EXPECT_EQ(ESeries::Codes(t.id), *t.codes) << ESeries::InfoOf(t.id).name;
    // The one member the formula misses.
    for (int i = 0; i < 192; ++i) {
        // For i = 185 the formula gives 100 * 10^(185/192) = 919.48, rounded to 919, while the
        // printed table has 920. Codes computed from the formula alone would therefore be wrong at
        // this one index.
        const int formula = static_cast<int>(std::lround(100 * std::pow(10.0, i / 192.0)));
        EXPECT_EQ(kIecE192[i], i == 185 ? 920 : formula) << i;
    }
}

// Every decade of the float range: the members are the nearest floats of the decimal values,
// denormals that round onto one float counted once and the ones that round to 0 left out.
TEST(Series, MembersCoverTheFloatRange) {
    for (const Table& t : kTables) {
        std::vector<float> expected;
        // The exponents overshoot the float range at both ends: 100e-50 is 1e-48, below the
        // smallest denormal of about 1.4e-45, and 100e40 is 1e42, above FLT_MAX. No decade with a
        // representable member is missed.
        for (int exp = -50; exp <= 40; ++exp) {
            for (int code : *t.codes) {
                const float f = Nearest(code, exp);
                // Comparing with the last entry is enough to drop duplicates, because the values
                // are generated in ascending order and equal floats are therefore adjacent.
                if (f > 0 && f <= FLT_MAX && (expected.empty() || expected.back() != f))
                    expected.push_back(f);
            }
        }
        const auto& members = ESeries::Members(t.id);
        ASSERT_EQ(members, expected) << ESeries::InfoOf(t.id).name;
        EXPECT_EQ(members.front(), std::numeric_limits<float>::denorm_min());
        EXPECT_LE(members.back(), FLT_MAX);
        // The next code up is no longer a float: 348e36 for E48 and E96, 344e36 for E192, against
        // a FLT_MAX of about 3.403e38.
        EXPECT_EQ(members.back(), Nearest(t.id == Id::E48 ? 332 : 340, 36));
    }
}

// The decades from -40 to 35 keep every neighbour a distinct float within range, so before and
// after can be taken straight from the code table. The ends, where members merge or run out, are
// left to the other tests.
TEST(Series, NextAndPreviousOverManyDecades) {
    for (const Table& t : kTables) {
        const auto& codes = *t.codes;
        for (int exp = -40; exp <= 35; exp += 3) {
            for (std::size_t j = 0; j < codes.size(); ++j) {
                const float member = Nearest(codes[j], exp);
                // Past the last code the walk wraps into the next decade: in E48, 953e2 (95300) is
                // followed by 100e3 (100000). The line below does the same downwards.
                const float after = j + 1 < codes.size() ? Nearest(codes[j + 1], exp) : Nearest(100, exp + 1);
                const float before = j > 0 ? Nearest(codes[j - 1], exp) : Nearest(codes.back(), exp - 1);
                SCOPED_TRACE(std::to_string(codes[j]) + "e" + std::to_string(exp));
                EXPECT_EQ(ESeries::Next(t.id, member), after);
                EXPECT_EQ(ESeries::Previous(t.id, member), before);
                // The decimal value equals the member as a float and steps like it.
                const Extended::Real decimal = Decimal(std::to_string(codes[j]) + "e" + std::to_string(exp));
                // The extended value of a decimal can lie slightly below its float. A plain
                // comparison would then take the member itself as the next one, so a value that
                // rounds to a member has to step from that member.
                EXPECT_EQ(ESeries::Next(t.id, decimal), after);
                EXPECT_EQ(ESeries::Previous(t.id, decimal), before);
                // Between two members: to the members around it.
                const Extended::Real between = member + (Extended::Real(after) - member) / 4;
                const float f = Extended::ToFloat(between);
                // A value that rounds to either neighbour counts as that member and steps from
                // there, so the expectations for a value in between would not apply to it.
                if (f != member && f != after) {
                    EXPECT_EQ(ESeries::Next(t.id, between), after);
                    EXPECT_EQ(ESeries::Previous(t.id, between), member);
                }
            }
        }
    }
}

// Round: the decimal midpoint of two neighbours goes to the lower, anything above it to the upper.
TEST(Series, RoundsAtTheDecimalMidpoints) {
    for (const Table& t : kTables) {
        const auto& codes = *t.codes;
        for (int exp = -36; exp <= 34; exp += 5) {
            for (std::size_t j = 0; j < codes.size(); ++j) {
                // 1000 stands for the first code of the next decade, so the last code gets a
                // midpoint too: for 988 it is (988 + 1000) / 2 = 994.
                const int next = j + 1 < codes.size() ? codes[j + 1] : 1000;
                // The midpoint is kept in integers: (a + b) / 2 * 10^exp equals (a + b) * 5 *
                // 10^(exp - 1). For 909 and 920 at exp -2 this gives 9145e-3, which is 9.145.
                const Extended::Real mid =
                    Decimal(std::to_string((codes[j] + next) * 5) + "e" + std::to_string(exp - 1));
                const float lower = Nearest(codes[j], exp);
                const float upper = Nearest(next, exp);
                SCOPED_TRACE(std::to_string(codes[j]) + "e" + std::to_string(exp));
                EXPECT_EQ(ESeries::Round(t.id, mid), lower);
                // The very next extended value above the midpoint must already go up, so a
                // threshold that is off by a single step fails here.
                EXPECT_EQ(ESeries::Round(t.id, Extended::NextUp(mid)), upper);
                EXPECT_EQ(ESeries::Round(t.id, lower), lower);
            }
        }
    }
    // 9.19 is what the formula would give for this member; the table has 9.20, and 9.19 is above
    // the midpoint 9.145, so it rounds up.
    EXPECT_EQ(ESeries::Round(Id::E192, 9.19L), 9.2f);
    EXPECT_EQ(ESeries::Round(Id::E192, 9.145L), 9.09f);  // tie
    // A positive value below every member rounds to the smallest member, not to 0.
    EXPECT_EQ(ESeries::Round(Id::E48, 1e-50L), std::numeric_limits<float>::denorm_min());
}

TEST(Series, FaultsAtZeroNegativeAndBeyondTheFloatRange) {
    const struct {
        Id id;
        int op;  // 0 round, 1 next, 2 previous
        // Wider than float, so that values such as 1e39 reach the functions as finite numbers and
        // the overflow is theirs to report.
        long double value;
        const char* fault;
    } cases[] = {
        {Id::E192, 1, 0.0L, Extended::kDivisionByZero},   {Id::E192, 2, 0.0L, Extended::kDivisionByZero},
        {Id::E96, 0, 0.0L, Extended::kDivisionByZero},    {Id::E48, 1, -1.0L, Extended::kInvalidOperation},
        {Id::E96, 0, -5.0L, Extended::kInvalidOperation}, {Id::E192, 1, NAN, Extended::kInvalidOperation},
        {Id::E24, 1, 0.0L, Extended::kDivisionByZero},    {Id::E6, 2, -1.0L, Extended::kInvalidOperation},
        {Id::E192, 1, 3.4e38L, Extended::kOverflow},      {Id::E192, 0, 3.45e38L, Extended::kOverflow},
        {Id::E96, 1, 1e39L, Extended::kOverflow},         {Id::E24, 1, 1e39L, Extended::kOverflow},
    };
    const char* ops[] = {"round", "next", "previous"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ESeries::InfoOf(c.id).name) + " " + ops[c.op]);
        EXPECT_EQ(FaultOf([&] {
                      if (c.op == 0) ESeries::Round(c.id, c.value);
                      if (c.op == 1) ESeries::Next(c.id, c.value);
                      if (c.op == 2) ESeries::Previous(c.id, c.value);
                  }),
                  c.fault);
    }
    // 3.44e38 is beyond the float range: from its band on, rounding overflows.
    EXPECT_EQ(ESeries::Round(Id::E192, 3.42e38L), 3.4e38f);
    // 3.42e38 is the midpoint of 3.40e38 and 3.44e38. The tie still goes to the lower member, but
    // anything above it would need 3.44e38, which is no float.
    EXPECT_EQ(FaultOf(ESeries::Round, Id::E192, 3.4201e38L), Extended::kOverflow);
    // Stepping down from the smallest member gives 0 rather than a fault; the downward loop in
    // ConcurrentFirstUse ends on this.
    EXPECT_EQ(ESeries::Previous(Id::E192, std::numeric_limits<float>::denorm_min()), 0.0f);
}

// The whole table built at once, as the members were before each decade came to be built
// when first reached: every code's nearest float in every decade of the float range, each
// float once, with the extended value nearest to its upper decimal midpoint (of the last code
// on that float).
struct FullTable {
    // Parallel to upper: entry i of one belongs to entry i of the other. Both ascend, which the
    // binary searches below require.
    std::vector<float> members;
    std::vector<Extended::Real> upper;
};

FullTable BuildFull(const std::vector<int>& codes) {
    FullTable t;
    for (int exp = -50; exp <= 40; ++exp) {
        for (std::size_t j = 0; j < codes.size(); ++j) {
            const float f = Nearest(codes[j], exp);
            // Nearest returns 0 on either side of the float range, so this drops codes that are
            // too large as well as those that are too small.
            if (!(f > 0 && f <= FLT_MAX)) continue;
            const int next = j + 1 < codes.size() ? codes[j + 1] : 1000;
            const Extended::Real upper =
                Decimal(std::to_string((codes[j] + next) * 5) + "e" + std::to_string(exp - 1));
            if (!t.members.empty() && t.members.back() == f) {
                // When several codes share a float, the last one sets the threshold. In E192,
                // 210e-47 still rounds to the smallest denormal and 213e-47 does not, so that
                // member's threshold ends up at 2.115e-45.
                t.upper.back() = upper;
                continue;
            }
            t.members.push_back(f);
            t.upper.push_back(upper);
        }
    }
    return t;
}

// The fault of a value at most 0, or NaN.
std::string NotPositive(Extended::Real v) {
    // NaN compares unequal to 0 and so falls in with the negative values as an invalid operation.
    return v == 0.0L ? Extended::kDivisionByZero : Extended::kInvalidOperation;
}

// Round, Next and Previous over the whole table: a member's digits, or the fault's message.
std::string FullRound(const FullTable& t, Extended::Real v) {
    // Written as a negation so that NaN, for which every comparison is false, is caught here and
    // never reaches the search.
    if (!(v > 0.0L)) return NotPositive(v);
    // Finds the first threshold not below v, so a value exactly on a threshold goes to the lower
    // member: in E192, 9.145 gives 9.09.
    const auto it = std::lower_bound(t.upper.begin(), t.upper.end(), v);
    if (it == t.upper.end()) return Extended::kOverflow;
    return std::to_string(t.members[static_cast<std::size_t>(it - t.upper.begin())]);
}

std::string FullStep(const FullTable& t, Extended::Real v, bool up) {
    if (!(v > 0.0L)) return NotPositive(v);
    // Must come before ToFloat, since a value from this limit on has no float to convert to.
    if (!(v < Extended::Real(Extended::kFloatOverflowLimit))) return Extended::kOverflow;  // no float
    const auto& m = t.members;
    const float f = Extended::ToFloat(v);
    const bool member = std::binary_search(m.begin(), m.end(), f);
    // A value that rounds to a member steps from that member's float, any other from its own
    // extended value. Without this, a decimal just below its float would step up to that same
    // float.
    const Extended::Real key = member ? Extended::Real(f) : v;
    if (up) {
        // The first member strictly above the key. The comparator takes the key first here, while
        // lower_bound below takes the element first, so the two lambdas cannot be swapped.
        const auto it =
            std::upper_bound(m.begin(), m.end(), key, [](const Extended::Real& a, float b) { return a < b; });
        return it == m.end() ? std::string(Extended::kOverflow) : std::to_string(*it);
    }
    const auto it =
        std::lower_bound(m.begin(), m.end(), key, [](float a, const Extended::Real& b) { return a < b; });
    return std::to_string(it == m.begin() ? 0.0f : *(it - 1));
}

// Turns a result or a fault into one string, in the same form as FullRound and FullStep, so that
// both kinds of outcome can be compared with a single ==.
template <class F>
std::string Outcome(F f, Id id, Extended::Real v) {
    float r = 0;
    try {
        r = f(id, v);
    } catch (const Extended::Fault& e) {
        return e.message();
    }
    return std::to_string(r);
}

// Values around every member and every decade's edge, and the range's ends.
std::vector<Extended::Real> Probes(const FullTable& t) {
    std::vector<Extended::Real> out;
    // Adds the adjacent extended values too, so both sides of each threshold are tried at the
    // finest possible step.
    auto around = [&out](Extended::Real v) {
        out.push_back(v);
        out.push_back(Extended::NextUp(v));
        out.push_back(Extended::NextTowardZero(v));
    };
    for (std::size_t i = 0; i < t.members.size(); ++i) {
        const float m = t.members[i];
        around(m);
        around(std::nextafter(m, 0.0f));
        around(std::nextafter(m, HUGE_VALF));
        around(t.upper[i]);
        // The midpoint of the two floats, which can differ slightly from the decimal midpoint in
        // upper.
        if (i + 1 < t.members.size()) out.push_back((Extended::Real(m) + t.members[i + 1]) / 2);
    }
    for (int exp = -50; exp <= 40; ++exp) {
        around(Decimal("1e" + std::to_string(exp)));
        const float p = Nearest(1, exp);
        if (p > 0 && p <= FLT_MAX) {
            around(p);
            around(std::nextafter(p, 0.0f));
            around(std::nextafter(p, HUGE_VALF));
        }
    }
    // 7e-46 is just under half the smallest denormal (about 7.006e-46): positive, yet 0 as a
    // float. 1e-45 is above that half and becomes the smallest denormal. 3.42e38 and 3.4201e38 lie
    // on and above the last E192 threshold.
    for (long double v : {0.0L, -1.0L, 1e-60L, 1e-46L, 7e-46L, 1e-45L, 3.4e38L, 3.42e38L, 3.4201e38L, 1e39L})
        around(v);
    around(Extended::Ldexp(1, 13300));  // about 1e4004: beyond a double-double long double
    around(std::numeric_limits<float>::denorm_min());
    around(std::numeric_limits<float>::max());
    around(Extended::Real(Extended::kFloatOverflowLimit));
    out.push_back(NAN);
    return out;
}

// Each decade built when first reached gives what the whole table gave: the same members,
// and Round, Next and Previous the same result or fault for every value around a member, a
// rounding threshold or a decade's edge, over the whole float range.
TEST(Series, DecadesBuiltOnUseAgreeWithTheWholeTable) {
    for (const Table& t : kTables) {
        SCOPED_TRACE(ESeries::InfoOf(t.id).name);
        const FullTable full = BuildFull(*t.codes);
        int failures = 0;
        for (const Extended::Real v : Probes(full)) {
            const std::string round = Outcome(ESeries::Round, t.id, v);
            const std::string next = Outcome(ESeries::Next, t.id, v);
            const std::string previous = Outcome(ESeries::Previous, t.id, v);
            const bool same = round == FullRound(full, v) && next == FullStep(full, v, true) &&
                              previous == FullStep(full, v, false);
            EXPECT_TRUE(same) << Extended::ToLongDouble(v) << ": " << round << " " << next << " " << previous;
            // Stops after ten mismatches so that one systematic error does not flood the log; the
            // comparison of the members below still runs.
            if (!same && ++failures == 10) break;
        }
        // Asked for after the probes, so that this test does not request the full table before its
        // lookups have reached the decades one by one.
        EXPECT_EQ(ESeries::Members(t.id), full.members);
    }
}

// First use from several threads at once: every thread walks the whole range, from its own
// decade on, up by Next to the overflow and down by Previous to 0, and rounds on the way.
TEST(Series, ConcurrentFirstUse) {
    constexpr int kThreads = 8;
    for (const Table& t : kTables) {
        SCOPED_TRACE(ESeries::InfoOf(t.id).name);
        // The expectation comes from BuildFull, which uses none of the ESeries functions, so
        // building it here does not take the first use away from the threads.
        const FullTable full = BuildFull(*t.codes);
        const std::size_t n = full.members.size();
        // Sized before the threads start, and thread k writes only to slot k, so the outer vectors
        // never reallocate and need no lock.
        std::vector<std::vector<float>> up(kThreads), down(kThreads), rounded(kThreads);
        std::vector<std::string> faults(kThreads);
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int k = 0; k < kThreads; ++k) {
            // k is copied because the loop goes on changing it; everything else is captured by
            // reference and stays alive until the joins below.
            threads.emplace_back([&, k] {
                ++ready;
                while (ready.load() < kThreads) std::this_thread::yield();  // all start together
                // Spreads the starting points evenly: thread 0 begins at the smallest member,
                // thread 4 halfway through the table. Multiplying before dividing keeps the
                // fraction.
                const std::size_t start = n * static_cast<std::size_t>(k) / kThreads;
                try {
                    // The loop has no condition: it ends when Next throws beyond the last member.
                    // Each value is stored before the step, so the last member is still recorded.
                    for (float v = full.members[start];; v = ESeries::Next(t.id, v)) up[k].push_back(v);
                } catch (const Extended::Fault& e) {
                    faults[k] = e.message();
                }
                for (float v = full.members[start]; v > 0; v = ESeries::Previous(t.id, v))
                    down[k].push_back(v);
                // Each threshold is a tie and goes to the lower member, so rounding upper[i] must
                // give back members[i].
                for (std::size_t i = 0; i < n; ++i) rounded[k].push_back(ESeries::Round(t.id, full.upper[i]));
            });
        }
        for (auto& thread : threads) thread.join();
        for (int k = 0; k < kThreads; ++k) {
            const std::size_t start = n * static_cast<std::size_t>(k) / kThreads;
            const std::vector<float> above(full.members.begin() + static_cast<std::ptrdiff_t>(start),
                                           full.members.end());
            // rend() - 1 refers to element 0, so rend() - start - 1 refers to element start, and
            // the range runs from there down to the smallest member. For start 0 it holds that one
            // element.
            const std::vector<float> below(full.members.rend() - static_cast<std::ptrdiff_t>(start) - 1,
                                           full.members.rend());
            EXPECT_EQ(up[k], above) << k;
            EXPECT_EQ(faults[k], Extended::kOverflow) << k;
            EXPECT_EQ(down[k], below) << k;
            EXPECT_EQ(rounded[k], full.members) << k;
        }
    }
}

// E6, E12 and E24 are the Resistor functions on floats.
TEST(Series, WindowSeriesAreTheResistorFunctions) {
    // 0.47, 1 and 6800 are members of all three series, 1234 and 5 of none; 9.7 lies above the
    // last E24 value of its decade, 9.1, so the step up crosses into the next decade.
    const float values[] = {0.47f, 1.0f, 1234.0f, 1250.0f, 5.0f, 9.7f, 6800.0f, 10e6f};
    for (Id id : {Id::E6, Id::E12, Id::E24}) {
        const auto reihe = ESeries::Reihe(id);
        for (float v : values) {
            EXPECT_EQ(ESeries::Next(id, v), Resistor::StepUp(reihe, v));
            EXPECT_EQ(ESeries::Previous(id, v), Resistor::StepDown(reihe, v));
            EXPECT_EQ(ESeries::Round(id, v), static_cast<float>(Resistor::RoundToSeries(reihe, v)));
        }
    }
    Id id{};
    // An ASSERT, because id holds a found series only if Find succeeded. The lower-case name has
    // to match as well.
    ASSERT_TRUE(ESeries::Find("e96", id));
    EXPECT_EQ(id, Id::E96);
    EXPECT_FALSE(ESeries::Find("E97", id));
    EXPECT_EQ(ESeries::InfoOf(Id::E192).tol, 0.005f);
    EXPECT_EQ(ESeries::InfoOf(Id::E12).tol, 0.05f);
}

}  // namespace
