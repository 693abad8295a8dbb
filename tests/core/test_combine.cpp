// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Combine.h"
#include "Faults.h"
#include "Sanitized.h"

namespace {

using Combine::Combination;
using Combine::Kinds;
using Combine::Topology;

// Copies the representation instead of comparing floats, so 0.0 and -0.0 count as different and
// two NaNs with the same bits count as equal. The bytes go through memcpy because reading a float
// through an integer pointer is undefined behaviour.
std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Bit equality over the whole combination, all three part slots included. A two-part result must
// therefore also agree in the slot it does not use, and a value one rounding step away already
// counts as a difference.
bool Same(const Combination& a, const Combination& b) {
    return Bits(a.value) == Bits(b.value) && Bits(a.error) == Bits(b.error) && a.topology == b.topology &&
           Bits(a.parts[0]) == Bits(b.parts[0]) && Bits(a.parts[1]) == Bits(b.parts[1]) &&
           Bits(a.parts[2]) == Bits(b.parts[2]);
}

// Nine significant digits tell any two different floats apart, so a failure message shows even a
// last-bit difference that Same has found.
std::string Text(const Combination& c) {
    std::ostringstream s;
    s.precision(9);
    s << Combine::Name(c.topology) << " [" << c.parts[0] << ", " << c.parts[1] << ", " << c.parts[2]
      << "] = " << c.value << " (" << c.error << ")";
    return s.str();
}

const char* KindsName(Kinds k) {
    switch (k) {
        case Kinds::Series: return "series";
        case Kinds::Parallel: return "parallel";
        case Kinds::Mixed: return "mixed";
        case Kinds::Any: return "any";
    }
    return "?";
}

// Reads the first and last value, so the list must not be empty. A best at the largest size_t is
// printed as -1 to keep the trace line short.
std::string Describe(const Combine::Request& r) {
    std::ostringstream s;
    s.precision(9);
    s << "target " << r.target << ", " << r.values.size() << " values " << r.values.front() << ".."
      << r.values.back() << ", parts " << r.parts << ", error " << r.error << ", " << KindsName(r.kinds)
      << ", best " << (r.best == std::numeric_limits<std::size_t>::max() ? -1.0 : double(r.best));
    return s.str();
}

// Search against the walk over every combination: the same listing in the same order, the same
// closest, or the same fault.
void ExpectSameAsEvery(const Combine::Request& r) {
    SCOPED_TRACE(Describe(r));
    Combine::Result fast, every;
    // Each result is assigned inside the lambda, so a search that faults leaves its result as it
    // was default constructed. An empty text from FaultOf stands for no fault, and the results are
    // compared only in that case.
    const std::string fastFault = FaultOf([&] { fast = Combine::Search(r); });
    const std::string everyFault = FaultOf([&] { every = Combine::SearchEvery(r); });
    // A failed ASSERT leaves only this helper and not the calling test. A caller that should stop
    // at the first mismatch has to ask HasFatalFailure itself.
    ASSERT_EQ(fastFault, everyFault);
    if (!everyFault.empty()) return;
    ASSERT_EQ(fast.any, every.any);
    if (every.any) {
        EXPECT_TRUE(Same(fast.closest, every.closest)) << Text(fast.closest) << " / " << Text(every.closest);
    }
    // The sizes must agree before the loop, which indexes both lists by the position in the
    // exhaustive one.
    ASSERT_EQ(fast.combinations.size(), every.combinations.size());
    for (std::size_t i = 0; i < every.combinations.size(); ++i) {
        ASSERT_TRUE(Same(fast.combinations[i], every.combinations[i]))
            << "#" << i << ": " << Text(fast.combinations[i]) << " / " << Text(every.combinations[i]);
    }
}

// Sets only the values, the target and the number of parts; error, kinds and best keep the
// defaults of Request until the caller changes them.
Combine::Request RequestOf(std::vector<float> values, float target, int parts) {
    Combine::Request r;
    r.values = std::move(values);
    r.target = target;
    r.parts = parts;
    return r;
}

struct ValueSet {
    const char* name;
    std::vector<float> values;
};

// Series between bounds and a stock list, small enough for the walk over every triple.
std::vector<ValueSet> ValueSets() {
    using ESeries::Id;
    // The exhaustive walk grows with about the cube of the list's length at three parts, so short
    // sweeps lower the upper bounds of the series. The stock list stays the same.
    const bool shortSweeps = TestSupport::ShortSweeps();
    return {
        {"E6 1..10k", Combine::SeriesValues(Id::E6, 1, shortSweeps ? 1e2f : 1e4f)},
        {"E12 10..1k", Combine::SeriesValues(Id::E12, 10, shortSweeps ? 100 : 1e3f)},
        {"E24 100..1k", Combine::SeriesValues(Id::E24, 100, shortSweeps ? 300 : 1e3f)},
        {"E48 1k..3.3k", Combine::SeriesValues(Id::E48, 1e3f, shortSweeps ? 2e3f : 3.3e3f)},
        {"E96 100..180", Combine::SeriesValues(Id::E96, 100, shortSweeps ? 130 : 180)},
        {"E192 4.7k..5.6k", Combine::SeriesValues(Id::E192, 4.7e3f, shortSweeps ? 4.9e3f : 5.6e3f)},
        {"stock",
         {0.5f, 2.2f, 4.7f, 10, 33, 47, 100, 120, 220, 330.5f, 470, 1e3f, 1.2e3f, 4.7e3f, 10e3f, 47e3f,
          100e3f, 1e6f}},
    };
}

// Targets at a member, between two, a sum of two, the single nearest a parallel's and a mixed
// combination's value (up to half a unit of the single off it: at error 0 only the rounding
// makes that combination the target), outside the range below and above.
std::vector<std::pair<const char*, float>> TargetsOf(const std::vector<float>& v) {
    // The indices 1, mid and mid + 1 are read below, so a list needs at least three values. For
    // the 18 stock values mid is 9: the member is 330.5, the geometric mean with 470 is about
    // 394.1, the sum is 2.2 + 330.5 = 332.7, and the outer targets are 0.1 and 5e6.
    const std::size_t mid = v.size() / 2;
    return {
        {"member", v[mid]},
        {"between", std::sqrt(v[mid] * v[mid + 1])},
        {"sum", v[1] + v[mid]},
        {"rounded parallel", Combine::Value(Topology::Parallel2, {v[mid], v[mid + 1], 0})},
        {"rounded mixed", Combine::Value(Topology::SeriesParallel, {v[1], v[mid], v[mid + 1]})},
        {"below", v.front() / 5},
        {"above", v.back() * 5},
    };
}

TEST(CombineSearch, EqualsEveryCombinationOverSeriesAndStock) {
    const float errors[] = {0.0f, 0.001f, 0.05f};
    for (const ValueSet& set : ValueSets()) {
        SCOPED_TRACE(set.name);
        for (const auto& [where, target] : TargetsOf(set.values)) {
            SCOPED_TRACE(where);
            for (const float error : errors) {
                // Built anew for each error, because the loop over kinds below leaves the last
                // kind in the request. The one- and two-part searches thus run with the default
                // kinds.
                Combine::Request r = RequestOf(set.values, target, 1);
                r.error = error;
                for (int parts = 1; parts <= 2; ++parts) {
                    r.parts = parts;
                    ExpectSameAsEvery(r);
                }
                r.parts = 3;
                for (const Kinds kinds : {Kinds::Any, Kinds::Series, Kinds::Parallel, Kinds::Mixed}) {
                    r.kinds = kinds;
                    ExpectSameAsEvery(r);
                }
            }
        }
    }
}

// --best keeps the first N of the ranking; the closest stays the first of all.
TEST(CombineSearch, BestKeepsTheFirstOfTheRanking) {
    Combine::Request r;
    r.values = Combine::SeriesValues(ESeries::Id::E24, 100, 1e3f);
    r.target = 499;
    r.parts = 3;
    r.error = 0.01f;
    // The limits cover an empty listing, the closest alone, a short cut through the ranking and a
    // bound meant to be larger than the listing.
    for (const std::size_t best : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
        r.best = best;
        ExpectSameAsEvery(r);
        const Combine::Result result = Combine::Search(r);
        // Comparing the size with the smaller of itself and best is a way to say that it does not
        // exceed best. That the right entries were kept is checked by ExpectSameAsEvery above.
        EXPECT_EQ(result.combinations.size(), std::min<std::size_t>(best, result.combinations.size()));
        if (!result.combinations.empty()) {
            EXPECT_TRUE(Same(result.combinations.front(), result.closest));
        }
    }
}

// Stock lists over the whole float range (denormals and values near the largest float): the walks'
// windows in double against every combination.
TEST(CombineSearch, EqualsEveryCombinationOverRandomStock) {
    // The constant seed gives the same engine sequence on every run, so a failing round comes back
    // with the same library. The distributions may map that sequence differently in another
    // standard library.
    std::mt19937 random(34);
    const int rounds = TestSupport::ShortSweeps() ? 40 : 300;
    const Kinds kinds[] = {Kinds::Any, Kinds::Series, Kinds::Parallel, Kinds::Mixed};
    for (int round = 0; round < rounds; ++round) {
        // Decades from a narrow band to the whole range: -45 .. 38.
        const int spread = std::uniform_int_distribution<int>(1, 80)(random);
        // The upper limit keeps low + spread at 38 or less. With a spread of 80, low lies in -45
        // .. -42 and the highest exponent is 38.
        const int low = std::uniform_int_distribution<int>(-45, 38 - spread)(random);
        std::uniform_real_distribution<double> exponent(low, low + spread);
        std::vector<float> values;
        const int count = std::uniform_int_distribution<int>(1, 16)(random);
        for (int i = 0; i < count; ++i) {
            const float f = static_cast<float>(std::pow(10.0, exponent(random)));
            if (f > 0 && std::isfinite(f)) values.push_back(f);
        }
        // Sorted and without repeats, the list is one the walks take. Neighbouring exponents can
        // round to the same float, above all among the denormals, where the steps are coarse.
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        // An empty list would break the modulo by its size below and the reads of the first and
        // last value in Describe.
        if (values.empty()) continue;
        Combine::Request r = RequestOf(values, 0, std::uniform_int_distribution<int>(1, 3)(random));
        // The kinds cycle with period 4 and the target's origin with period 3, so twelve
        // consecutive rounds number every pairing once.
        r.kinds = kinds[round % 4];
        // A target near a combination or anywhere in the range, errors from 0 to wide.
        const float errors[] = {0.0f, 1e-6f, 1e-3f, 0.05f, 2.0f};
        r.error = errors[std::uniform_int_distribution<int>(0, 4)(random)];
        const std::size_t a = random() % values.size(), b = random() % values.size();
        // The sum and the parallel value are worked out in float, so they can leave its range: the
        // product of two values near 1e30 overflows, that of two near 1e-30 vanishes. Both indices
        // may pick the same value.
        const float near[] = {values[a] + values[b], values[a] * values[b] / (values[a] + values[b]),
                              static_cast<float>(std::pow(10.0, exponent(random)))};
        r.target = near[round % 3] * (1 + std::uniform_real_distribution<float>(-1e-3f, 1e-3f)(random));
        // Written as a negated comparison so that a NaN target, from infinity over infinity, is
        // skipped together with zero.
        if (!(r.target > 0) || !std::isfinite(r.target)) continue;
        ExpectSameAsEvery(r);
        // Ends the test after the first round with a fatal mismatch, so its trace is not buried
        // under later ones.
        if (HasFatalFailure()) return;
    }
}

// Inputs the walks do not take (out of order, repeated, zero), an empty list, and values whose
// sums or errors overflow a float: the same result or the same fault.
TEST(CombineSearch, FaultsAndOtherInputsAsEveryCombination) {
    // The table names no expected outcome, only inputs on which both searches must agree. A value
    // may be used more than once: 1e38 + 2e38 still fits a float, 2e38 + 2e38 does not. In the
    // error rows 1e30 over a target of 1e-20 gives 1e50, beyond the float range, while over 1e-8
    // it gives 1e38, within it.
    const struct {
        const char* what;
        std::vector<float> values;
        float target;
        int parts;
        Kinds kinds;
    } cases[] = {
        {"sum overflows", {1e38f, 2e38f}, 1e38f, 2, Kinds::Series},
        {"three-part sum overflows", {1e38f, 1.2e38f}, 1e38f, 3, Kinds::Series},
        {"(a||b)+c overflows", {3e38f}, 1e38f, 3, Kinds::Mixed},
        {"parallels of large values", {1e38f, 3e38f}, 1e38f, 3, Kinds::Parallel},
        {"(a+b)||c of large values", {3e38f}, 2e38f, 2, Kinds::Mixed},
        {"error overflows", {1e3f, 1e30f}, 1e-20f, 1, Kinds::Any},
        {"error within range", {1e3f, 1e30f}, 1e-8f, 1, Kinds::Any},
        {"out of order", {470, 100, 220, 1e3f}, 320, 3, Kinds::Any},
        {"repeated", {100, 220, 220, 470}, 320, 3, Kinds::Any},
        {"zero", {0, 100, 220}, 100, 2, Kinds::Parallel},
        {"zero target", {100, 220}, 0, 2, Kinds::Any},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Combine::Request r = RequestOf(c.values, c.target, c.parts);
        r.kinds = c.kinds;
        ExpectSameAsEvery(r);
    }
    // The empty list is searched directly, since ExpectSameAsEvery would describe the request by
    // its first and last value.
    Combine::Request r;
    r.target = 100;
    r.parts = 3;
    EXPECT_FALSE(Combine::Search(r).any);
    EXPECT_TRUE(Combine::Search(r).combinations.empty());
    r.values = {1e38f, 2e38f};
    r.target = 1e38f;
    // Agreement alone would also hold if both searches faulted with a wrong text, so the message
    // itself is pinned here once.
    EXPECT_EQ(FaultOf([&] { Combine::Search(r); }), "Floating point overflow");
}

// Takes value and error from Combine's own functions, so the tables below give only parts and
// target. Slots a topology does not use are passed as 0.
Combination Of(Topology t, std::array<float, 3> parts, float target) {
    Combination c;
    c.topology = t;
    c.parts = parts;
    c.value = Combine::Value(t, parts);
    c.error = Combine::Error(c.value, target);
    return c;
}

// In a series a part's share is its resistance over the sum, in a parallel its conductance over
// the sum. For (1k || 3k) + 250 the pair is 750 of 1000 ohm, hence 3/4, and 1k carries 3/4 of the
// pair's current: 0.5625. The dual (1k + 3k) || 12k gives the same number.
TEST(Combine, ValueErrorAndShareOfKnownCombinations) {
    const struct {
        Topology topology;
        std::array<float, 3> parts;
        float value;
        double share;
    } cases[] = {
        {Topology::Single, {4.7e3f, 0, 0}, 4.7e3f, 1.0},
        {Topology::Series2, {290, 4.7e3f, 0}, 4.99e3f, 4.7e3 / 4.99e3},
        {Topology::Parallel2, {1e3f, 2.2e3f, 0}, 687.5f, 2.2 / 3.2},
        {Topology::Parallel2, {1e3f, 1e3f, 0}, 500, 0.5},
        {Topology::Series3, {1e3f, 1e3f, 2e3f}, 4e3f, 0.5},
        {Topology::Parallel3, {1e3f, 1e3f, 2e3f}, 400, 0.4},
        {Topology::ParallelSeries, {1e3f, 1e3f, 1.5e3f}, 2e3f, 0.75},  // c takes 3/4
        {Topology::ParallelSeries, {1e3f, 3e3f, 250}, 1e3f, 0.5625},   // 1k takes 3/4 of the pair's 3/4
        {Topology::SeriesParallel, {1e3f, 1e3f, 2e3f}, 1e3f, 0.5},
        {Topology::SeriesParallel, {1e3f, 3e3f, 12e3f}, 3e3f, 0.5625},  // 3k takes 3/4 of the pair's 3/4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Combine::Name(c.topology));
        // The target is the expected value itself, so the error must come out as exactly zero and
        // not merely small.
        const Combination k = Of(c.topology, c.parts, c.value);
        EXPECT_EQ(k.value, c.value);
        EXPECT_EQ(k.error, 0.0f);
        EXPECT_DOUBLE_EQ(Combine::LargestShare(k), c.share);
    }
    // One rounding from the extended real: 1k || 3.3k is 767.4418604..., the float nearest it.
    EXPECT_EQ(Combine::Value(Topology::Parallel2, {1e3f, 3.3e3f, 0}), static_cast<float>(3.3e6L / 4.3e3L));
    EXPECT_EQ(Combine::Error(1010, 1000), 0.01f);
    EXPECT_EQ(Combine::Error(990, 1000), -0.01f);
    EXPECT_EQ(Combine::Error(4.99e3f, 5e3f), static_cast<float>(-10.0L / 5e3L));
    EXPECT_EQ(FaultOf([] {
                  Combine::Value(Topology::Series2, {3e38f, 3e38f, 0});
              }),
              "Floating point overflow");
    EXPECT_EQ(FaultOf([] { Combine::Error(1e30f, 1e-20f); }), "Floating point overflow");
}

// Each row ties on the earlier criteria and is decided by the one it names. In the second, 1010
// and 495 + 495 = 990 are off by +0.01 and -0.01; a signed comparison would put 990 first. In the
// last, both largest shares are 500/1000, so the first parts, 100 and 200, decide.
TEST(Combine, RankingOrder) {
    const float t = 1e3f;
    const struct {
        const char* why;
        Combination first, second;
    } cases[] = {
        {"smaller |error|", Of(Topology::Series3, {100, 200, 700}, t),
         Of(Topology::Single, {1.01e3f, 0, 0}, t)},
        {"the sign ignored", Of(Topology::Single, {1.01e3f, 0, 0}, t),
         Of(Topology::Series2, {495, 495, 0}, t)},
        {"fewer parts", Of(Topology::Single, {1e3f, 0, 0}, t), Of(Topology::Series2, {500, 500, 0}, t)},
        {"smaller largest share", Of(Topology::Series2, {500, 500, 0}, t),
         Of(Topology::Series2, {100, 900, 0}, t)},
        {"topology's order", Of(Topology::Series2, {500, 500, 0}, t),
         Of(Topology::Parallel2, {2e3f, 2e3f, 0}, t)},
        {"parts in order", Of(Topology::Series3, {100, 400, 500}, t),
         Of(Topology::Series3, {200, 300, 500}, t)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(Combine::Before(c.first, c.second));
        EXPECT_FALSE(Combine::Before(c.second, c.first));
        // Nothing may come before itself: sorting needs a strict order, and a comparison that
        // holds for equal elements is undefined behaviour in std::sort.
        EXPECT_FALSE(Combine::Before(c.first, c.first));
    }
}

// The columns: value (3 decimals), signed error (2 decimals), the parts (2 decimals, room for
// three), the topology; the zero error keeps its point under any separator.
TEST(Combine, TextLines) {
    EXPECT_EQ(Combine::Header(), "value     error      parts                    topology");
    // The sign stands in a column apart from the error's digits: 4.7k against 4.99k is -290 / 4990
    // = -0.05812, printed as a minus and 58.12m. Unused part slots are filled with blanks, eight
    // for each, so the topology starts at the same place in every line.
    const struct {
        Combination c;
        char separator;
        const char* line;
    } cases[] = {
        {Of(Topology::Series2, {290, 4.7e3f, 0}, 4.99e3f), '.',
         "  4.990k  0.0000000   290.00   4.70k          a+b"},
        {Of(Topology::Single, {4.7e3f, 0, 0}, 4.99e3f), '.',
         "  4.700k  -   58.12m    4.70k                  a"},
        {Of(Topology::SeriesParallel, {1e3f, 3e3f, 12e3f}, 3.01e3f), ',',
         "  3,000k  -    3,32m    1,00k   3,00k  12,00k  (a+b)||c"},
        {Of(Topology::Series3, {1e3f, 1e3f, 2e3f}, 4e3f), ',',
         "  4,000k  0.0000000    1,00k   1,00k   2,00k  a+b+c"},
    };
    for (const auto& c : cases) EXPECT_EQ(Combine::Line(c.c, c.separator), c.line);
}

}  // namespace
