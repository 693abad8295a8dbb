// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Divider.h"
#include "Extended.h"
#include "Faults.h"
#include "Series.h"

using Divider::Variable;

namespace {

// Runs the divider search on chosen working values and checks its listed lines, pair count, fault
// text and the values it leaves behind. A helper wraps each search and gathers those results, so a
// fault becomes text beside the lines already listed. The search steps the resistors inside the
// working values it is given, so tests look there for the end state and mostly start again from
// fresh inputs before another run.
struct SearchRun {
    std::vector<std::string> lines;
    // Assigned only when the search returns, so it stays 0 after a fault even if lines were
    // collected.
    std::size_t pairs = 0;
    std::string fault;
};

// The callback copies each line into a string of its own, as the view need not outlive the call.
// An empty fault means the search ran to its end.
SearchRun RunSearch(Divider::WorkingValues& w, Variable v, bool ruFixed = false, bool rlFixed = false) {
    SearchRun run;
    run.fault = FaultOf([&] {
        run.pairs = Divider::Search(w, v, {ruFixed, rlFixed},
                                    [&](std::string_view line) { run.lines.emplace_back(line); });
    });
    return run;
}

TEST(DividerSearch, DefaultSearchListsTheKnownPair) {
    auto w = Divider::DefaultSearchInputs();
    const SearchRun run = RunSearch(w, Variable::Tap);
    EXPECT_EQ(run.fault, "");
    EXPECT_EQ(run.pairs, 168u * 168u);
    const std::string expected = "  1.60k   4.70k   6.300k  -    5.16m    1.270   37.89m";
    ASSERT_EQ(expected.size(), 54u);
    bool found = false;
    for (const auto& line : run.lines) {
        EXPECT_EQ(line.size(), line[26] == '-' ? 54u : 53u) << line;
        if (line.compare(0, 16, expected, 0, 16) == 0) {
            EXPECT_EQ(line, expected);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // The walks stop on their maxima, which are never evaluated.
    EXPECT_EQ(w.Ru, 10e6f);
    EXPECT_EQ(w.Rl, 10e6f);
    EXPECT_EQ(run.lines.back().substr(0, 16), "  1.60M   4.70M ");
}

TEST(DividerSearch, PairCountsBySeriesAndBranch) {
    const struct {
        std::uint8_t reihe;
        std::size_t perResistor;
    } series[] = {{0, 42}, {1, 84}, {2, 168}};
    for (const auto& s : series) {
        for (Variable v : {Variable::Tap, Variable::Top, Variable::Bottom}) {
            auto w = Divider::DefaultSearchInputs();
            w.Reihe = s.reihe;
            w.MaxErr = 1e30f;
            const SearchRun run = RunSearch(w, v);
            const std::size_t lower = v == Variable::Bottom ? s.perResistor + 1 : s.perResistor;
            EXPECT_EQ(run.pairs, s.perResistor * lower) << int(s.reihe);
            EXPECT_EQ(run.lines.size(), run.pairs);
            EXPECT_EQ(run.fault, "");
        }
    }
}

TEST(DividerSearch, TenVoltErrorListsEveryPairInOrder) {
    auto w = Divider::DefaultSearchInputs();
    w.MaxErr = 10.0f;
    const SearchRun run = RunSearch(w, Variable::Tap);
    ASSERT_EQ(run.lines.size(), 28224u);
    EXPECT_EQ(run.lines.front().substr(0, 16), "   1.00    1.00 ");
    EXPECT_EQ(run.lines[1].substr(0, 16), "   1.00    1.10 ");
    EXPECT_EQ(run.lines[168].substr(0, 16), "   1.10    1.00 ");
}

TEST(DividerSearch, FixedResistors) {
    auto w = Divider::DefaultSearchInputs();
    w.MaxErr = 10.0f;
    w.Ru = 4700.0f;
    w.Rl = 1600.0f;
    SearchRun run = RunSearch(w, Variable::Tap, true, true);
    EXPECT_EQ(run.pairs, 1u);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0], "  1.60k   4.70k   6.300k  -    5.16m    1.270   37.89m");
    EXPECT_EQ(w.Ru, 4700.0f);
    EXPECT_EQ(w.Rl, 1600.0f);

    w = Divider::DefaultSearchInputs();
    w.Ru = 4700.0f;
    run = RunSearch(w, Variable::Top, true, false);
    EXPECT_EQ(run.pairs, 168u);
    EXPECT_EQ(w.Ru, 4700.0f);

    w = Divider::DefaultSearchInputs();
    w.Rl = 1600.0f;
    run = RunSearch(w, Variable::Bottom, false, true);
    EXPECT_EQ(run.pairs, 168u);
}

TEST(DividerSearch, DeviationEqualToTheErrorIsListed) {
    for (float maxErr : {0.5f, std::nextafter(0.5f, 0.0f)}) {
        Divider::WorkingValues w;
        w.Uh = 2.0f;
        w.Um = 0.5f;  // U = 1, deviation 0.5
        w.Ul = 0.0f;
        w.Ru = w.Rl = 1000.0f;
        w.MaxErr = maxErr;
        const SearchRun run = RunSearch(w, Variable::Tap, true, true);
        EXPECT_EQ(run.lines.size(), maxErr == 0.5f ? 1u : 0u);
    }
}

TEST(DividerSearch, BranchFormulasAndTolerances) {
    // Top and bottom variable with the same divider: 1k over 1k between 2 V and 0 V.
    Divider::WorkingValues w;
    w.Uh = 2.0f;
    w.Um = 1.0f;
    w.Ul = 0.0f;
    w.Ru = w.Rl = 1000.0f;
    w.MaxErr = 1e-6f;
    w.Tol = 0.1f;
    SearchRun run = RunSearch(w, Variable::Top, true, true);
    ASSERT_EQ(run.lines.size(), 1u);
    // The tolerance moves the resistors in opposite directions: 1 + 1.1 / 0.9 = 2.2222 and 1 + 0.9
    // / 1.1 = 1.8182. Their distance, 0.40404, is the 404.04m at the end of the line.
    EXPECT_FLOAT_EQ(w.UTolA, 1.0f + 1.1f / 0.9f);
    EXPECT_FLOAT_EQ(w.UTolB, 1.0f + 0.9f / 1.1f);
    EXPECT_EQ(w.TolSpread, std::fabs(w.UTolB - w.UTolA));
    EXPECT_EQ(run.lines[0], "  1.00k   1.00k   2.000k  0.0000000    2.000  404.04m");

    run = RunSearch(w, Variable::Bottom, true, true);
    ASSERT_EQ(run.lines.size(), 1u);
    // Here the ratio is subtracted: 1 - 1.2222 = -0.2222. Cancellation enlarges the relative
    // error, hence an absolute tolerance.
    EXPECT_NEAR(w.UTolA, 1.0 - 1.1 / 0.9, 1e-6);
    EXPECT_NEAR(w.UTolB, 1.0 - 0.9 / 1.1, 1e-6);
}

TEST(DividerSearch, FaultsEndTheSearchKeepingTheLinesSoFar) {
    // Ru 0 in the tap branch gives U = Uh, then stepping 0 divides by zero.
    auto w = Divider::DefaultSearchInputs();
    w.RuMin = 0.0f;
    w.MaxErr = 10.0f;
    SearchRun run = RunSearch(w, Variable::Tap);
    EXPECT_EQ(run.fault, "Floating point division by zero");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0].substr(36, 8), "   5.000");

    w = Divider::DefaultSearchInputs();
    w.RlMin = 0.0f;
    run = RunSearch(w, Variable::Top);
    EXPECT_EQ(run.fault, "Floating point division by zero");
    EXPECT_TRUE(run.lines.empty());

    w = Divider::DefaultSearchInputs();
    w.RuMin = 0.0f;
    run = RunSearch(w, Variable::Bottom);
    EXPECT_EQ(run.fault, "Floating point division by zero");
    EXPECT_TRUE(run.lines.empty());

    w = Divider::DefaultSearchInputs();
    w.RuMin = -5.0f;
    w.MaxErr = 1e30f;
    run = RunSearch(w, Variable::Tap);
    EXPECT_EQ(run.fault, "Invalid floating point operation");
    EXPECT_EQ(run.lines.size(), 1u);

    // Both resistors 0 in the tap branch: 0/0.
    w = Divider::DefaultSearchInputs();
    w.Ru = w.Rl = 0.0f;
    run = RunSearch(w, Variable::Tap, true, true);
    EXPECT_EQ(run.fault, "Floating point division by zero");
}

TEST(DividerSearch, UnmetMaximaStillEnd) {
    const struct {
        float min, max;
        std::size_t perResistor;
    } cases[] = {
        {1.0f, 5000.0f, 3 * 24 + 17},  // 5000 is no E24 value: 1 .. 4.7k
        {100.0f, 100.0f, 1},           // equal: one pass
        {1000.0f, 10.0f, 1},           // reversed: one pass
        {5.0f, 10.0f, 8},              // minimum off the series: 5, 5.1 .. 9.1
        {0.5f, 1.0f, 25},              // below 1 ohm, still ends
    };
    for (const auto& c : cases) {
        auto w = Divider::DefaultSearchInputs();
        w.RuMin = w.RlMin = c.min;
        w.RuMax = w.RlMax = c.max;
        const SearchRun run = RunSearch(w, Variable::Tap);
        EXPECT_EQ(run.fault, "");
        if (c.min >= 1.0f) {
            EXPECT_EQ(run.pairs, c.perResistor * c.perResistor) << c.min << ".." << c.max;
        }
        EXPECT_GE(w.Ru, c.max);
    }
}

TEST(DividerSearch, BottomBranchLowerLoopPassesItsMaximum) {
    auto w = Divider::DefaultSearchInputs();
    w.MaxErr = 1e30f;
    w.RuMin = 1000.0f;
    w.RuMax = 1100.0f;  // one upper value
    w.RlMin = 1.0f;
    w.RlMax = 5000.0f;  // not in E24: the last lower value is 4.7k
    SearchRun run = RunSearch(w, Variable::Bottom);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back().substr(0, 7), "  4.70k");
    // The walk ends on the first series value above 5000, which is left in the working values but
    // not evaluated.
    EXPECT_EQ(w.Rl, 5100.0f);

    w.RlMin = 2200.0f;
    w.RlMax = 1000.0f;  // a series value above the maximum: one pass
    run = RunSearch(w, Variable::Bottom);
    EXPECT_EQ(run.pairs, 1u);
    EXPECT_EQ(run.lines.back().substr(0, 7), "  2.20k");
}

TEST(DividerSearch, HeadersAndOrderCheck) {
    EXPECT_STREQ(Divider::HeaderCaption(Variable::Tap),
                 "rlower    rupper  rsumm     error      Umiddle  Tolerance");
    EXPECT_STREQ(Divider::HeaderCaption(Variable::Top),
                 "rlower    rupper  rsumm     error      Utop  Tolerance");
    EXPECT_STREQ(Divider::HeaderCaption(Variable::Bottom),
                 "rlower    rupper  rsumm     error      Ubottom  Tolerance");
    EXPECT_TRUE(Divider::VoltageOrderOk(5, 1.275f, 0));
    EXPECT_TRUE(Divider::VoltageOrderOk(0, 2, 5));
    EXPECT_TRUE(Divider::VoltageOrderOk(3, 3, 3));
    EXPECT_TRUE(Divider::VoltageOrderOk(5, 5, 0));
    EXPECT_FALSE(Divider::VoltageOrderOk(5, 6, 0));
    EXPECT_FALSE(Divider::VoltageOrderOk(0, -1, 5));
}

TEST(DividerTables, SeriesItemsAndCreationValues) {
    // The window's series items are kAll's first entries, by Reihe.
    EXPECT_EQ(ESeries::kResistorSeries, 3U);
    for (std::uint8_t reihe = 0; reihe < ESeries::kResistorSeries; ++reihe) {
        EXPECT_EQ(ESeries::Reihe(ESeries::kAll[reihe].id), reihe);
    }
    EXPECT_EQ(ESeries::InfoOf(ESeries::Id::E6).tol, 0.1f);
    EXPECT_EQ(ESeries::InfoOf(ESeries::Id::E12).tol, 0.05f);
    EXPECT_EQ(ESeries::InfoOf(ESeries::Id::E24).tol, 0.01f);
    const Divider::WorkingValues w;
    EXPECT_EQ(w.Reihe, 2);
    EXPECT_EQ(w.Tol, 0.01f);
    EXPECT_EQ(w.MaxErr, 0.01f);
    EXPECT_EQ(w.ParSel, Divider::Selection::None);
    EXPECT_EQ(w.ParTable[50], 0.0f);
}

}  // namespace
