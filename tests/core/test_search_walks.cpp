// SPDX-License-Identifier: MIT
// The search's pair values, its walks through series tables and value lists, and its stats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Divider.h"
#include "Extended.h"
#include "Sanitized.h"
#include "Series.h"

using Divider::Stepping;
using Divider::Variable;

namespace {

struct Outcome {
    std::vector<Divider::PairValues> pairs;
    std::vector<std::string> lines;
    std::vector<std::pair<float, float>> walked;  // (rl, ru) of every pair, with MaxErr huge
    Divider::SearchStats stats;
    std::size_t evaluated = 0;
    std::string fault;
};

Outcome Search(Divider::WorkingValues w, Variable v, Divider::SearchOptions o) {
    Outcome run;
    o.stats = &run.stats;
    try {
        run.evaluated = Divider::Search(w, v, o, Divider::PairSink([&](const Divider::ListedPair& p) {
                                            run.pairs.push_back(p);
                                            run.lines.emplace_back(p.line);
                                            run.walked.emplace_back(p.rl, p.ru);
                                        }));
    } catch (const Extended::Fault& f) {
        run.fault = f.message();
    }
    return run;
}

const Variable kBranches[] = {Variable::Tap, Variable::Top, Variable::Bottom};

// The values handed out are the ones the line shows, and the line-only search gives the same lines.
TEST(SearchPairs, ValuesMatchTheLines) {
    for (Variable v : kBranches) {
        auto w = Divider::DefaultSearchInputs();
        w.Um = 2.5f;
        w.MaxErr = 0.02f;
        w.RlMax = w.RuMax = 1e4f;
        const Outcome run = Search(w, v, {});
        ASSERT_FALSE(run.pairs.empty());
        std::vector<std::string> lines;
        auto w2 = w;
        Divider::Search(w2, v, {}, [&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, run.lines);
        for (std::size_t i = 0; i < run.pairs.size(); ++i) {
            const auto& p = run.pairs[i];
            std::string line;
            Divider::AppendResultLine(line, p);
            EXPECT_EQ(line, run.lines[i]);
            const float target = v == Variable::Tap ? w.Um : v == Variable::Top ? w.Uh : w.Ul;
            EXPECT_EQ(p.deviation, Extended::ToFloat(Extended::Real(p.u) - target));
            EXPECT_EQ(p.spread, std::fabs(p.uTolB - p.uTolA));
            EXPECT_LE(std::fabs(p.deviation), w.MaxErr);
        }
    }
}

// The line with ',' for '.', a zero text ("0.00000", fixed) kept as it is.
std::string WithComma(std::string line) {
    std::replace(line.begin(), line.end(), '.', ',');
    for (std::size_t at = line.find("0,00"); at != std::string::npos; at = line.find("0,00", at + 1))
        if (at == 0 || line[at - 1] == ' ') line[at + 1] = '.';
    return line;
}

// The lines take the separator of the options in place of the point, each column on every route
// (the kept resistor texts, the scanned rows, the full route near a half); AppendResultLine the
// same. All pairs of the default search, one resistor fixed too.
TEST(SearchPairs, LinesTakeTheGivenSeparator) {
    for (Variable v : kBranches) {
        for (const bool fixed : {false, true}) {
            auto w = Divider::DefaultSearchInputs();
            w.MaxErr = 10.0f;
            w.Rl = 4.7e3f;
            Divider::SearchOptions options;
            options.rlFixed = fixed;
            const Outcome point = Search(w, v, options);
            options.separator = ',';
            const Outcome comma = Search(w, v, options);
            ASSERT_EQ(comma.lines.size(), point.lines.size());
            ASSERT_FALSE(point.lines.empty());
            std::size_t differ = 0;
            for (std::size_t i = 0; i < point.lines.size(); ++i) {
                const std::string expected = WithComma(point.lines[i]);
                std::string appended;
                Divider::AppendResultLine(appended, comma.pairs[i], ',');
                if ((comma.lines[i] != expected || appended != expected) && ++differ <= 5)
                    ADD_FAILURE() << "'" << comma.lines[i] << "', '" << appended << "', expected '"
                                  << expected << "'";
            }
        }
    }
}

// A list is walked only at its values: from the first one at or above the minimum, up to but
// not including the maximum (the lower resistor of the bottom branch up to and including it).
TEST(SearchWalks, ListedValues) {
    const std::vector<float> values = {2, 5, 10, 20, 50};
    const struct {
        Variable v;
        float min, max;
        bool ruFixed;
        std::vector<float> lower, upper;
    } cases[] = {
        {Variable::Tap, 3, 20, false, {5, 10}, {5, 10}},
        {Variable::Bottom, 3, 20, false, {5, 10, 20}, {5, 10}},
        {Variable::Bottom, 3, 19, false, {5, 10}, {5, 10}},  // 20 passes 19: not evaluated
        {Variable::Tap, 1, 1000, false, {2, 5, 10, 20, 50}, {2, 5, 10, 20, 50}},
        {Variable::Tap, 50, 1, false, {50}, {50}},    // a minimum above the maximum: one pass
        {Variable::Tap, 40, 1, false, {}, {}},        // ... not listed: none
        {Variable::Tap, 11, 15, false, {}, {}},       // the next value passes the maximum: none
        {Variable::Bottom, 11, 20, true, {20}, {7}},  // the lower one reaches it
        {Variable::Tap, 10, 10, false, {10}, {10}},   // the minimum listed, on the maximum
        {Variable::Tap, 3, 20, true, {5, 10}, {7}},   // a fixed resistor stays fixed
    };
    for (const auto& c : cases) {
        auto w = Divider::DefaultSearchInputs();
        w.MaxErr = 1e30f;
        w.RlMin = w.RuMin = c.min;
        w.RlMax = w.RuMax = c.max;
        w.Ru = 7;
        Divider::SearchOptions o;
        o.ruFixed = c.ruFixed;
        o.stepping = Stepping::Listed;
        o.values = &values;
        const Outcome run = Search(w, c.v, o);
        std::vector<std::pair<float, float>> expected;
        for (float rl : c.lower)
            for (float ru : c.upper) expected.emplace_back(rl, ru);
        EXPECT_EQ(run.walked, expected) << c.min << ":" << c.max;
        EXPECT_EQ(run.evaluated, expected.size());
    }
    // No listed value from the minimum on: nothing is evaluated.
    auto w = Divider::DefaultSearchInputs();
    w.RuMin = 60;
    Divider::SearchOptions o;
    o.stepping = Stepping::Listed;
    o.values = &values;
    const Outcome run = Search(w, Variable::Tap, o);
    EXPECT_EQ(run.evaluated, 0u);
    EXPECT_FALSE(run.stats.any);
}

// A series table is walked as the window walks its series: the minimum as typed, then the members.
TEST(SearchWalks, SeriesMembers) {
    for (auto id : {ESeries::Id::E48, ESeries::Id::E96, ESeries::Id::E192}) {
        const int n = ESeries::InfoOf(id).perDecade * 7;
        for (Variable v : kBranches) {
            // 1.8 M pairs each: one branch; with short sweeps E48 alone
            if (id == ESeries::Id::E192 && v != Variable::Bottom) continue;
            if (id != ESeries::Id::E48 && TestSupport::ShortSweeps()) continue;
            Divider::SearchOptions o;
            o.stepping = Stepping::Members;
            o.values = &ESeries::Members(id);
            const Outcome run = Search(Divider::DefaultSearchInputs(), v, o);
            EXPECT_EQ(run.evaluated, static_cast<std::size_t>(n) * (v == Variable::Bottom ? n + 1 : n));
            EXPECT_EQ(run.fault, "");
        }
    }
    auto w = Divider::DefaultSearchInputs();
    w.MaxErr = 1e30f;
    w.RuMin = 5;
    w.RuMax = 5.3f;
    w.Rl = 1000;
    Divider::SearchOptions o;
    o.rlFixed = true;
    o.stepping = Stepping::Members;
    o.values = &ESeries::Members(ESeries::Id::E96);
    const Outcome run = Search(w, Variable::Tap, o);
    const std::vector<std::pair<float, float>> expected = {{1000, 5}, {1000, 5.11f}, {1000, 5.23f}};
    EXPECT_EQ(run.walked, expected);
}

// Faults end a table walk as they end the window's: stepping 0, or beyond the float range.
TEST(SearchWalks, FaultsKeepTheCount) {
    const struct {
        float ruMin, ruMax;
        std::size_t evaluated;
        const char* fault;
    } cases[] = {
        {0, 10, 1, Extended::kDivisionByZero},
        {-1, 10, 1, Extended::kInvalidOperation},
        {3.3e38f, 3.4e38f, 4, Extended::kOverflow},  // 3.3, 3.32, 3.36, 3.40e38: the next is no float
    };
    for (const auto& c : cases) {
        auto w = Divider::DefaultSearchInputs();
        w.Rl = 2;
        w.RuMin = c.ruMin;
        w.RuMax = c.ruMax == 3.4e38f ? std::numeric_limits<float>::max() : c.ruMax;
        Divider::SearchOptions o;
        o.rlFixed = true;
        o.stepping = Stepping::Members;
        o.values = &ESeries::Members(ESeries::Id::E192);
        const Outcome run = Search(w, Variable::Tap, o);
        EXPECT_EQ(run.fault, c.fault) << c.ruMin;
        EXPECT_EQ(run.stats.evaluated, c.evaluated) << c.ruMin;
    }
}

// UseSeries steps through the decades as it reaches them, as the walk over the whole member
// table did: the same pairs, lines, count and fault, across decade edges and at the range's ends.
TEST(SearchWalks, SeriesWalkAsTheWholeTable) {
    constexpr float kMax = std::numeric_limits<float>::max();
    const struct {
        ESeries::Id id;
        Variable v;
        float ruMin, ruMax, rlMin, rlMax;
    } cases[] = {
        {ESeries::Id::E192, Variable::Tap, 1e4f, 1e4f, 4.7e3f, 4.7e3f},  // one pair
        {ESeries::Id::E192, Variable::Bottom, 9.5f, 10.6f, 0.95f, 1e3f},
        {ESeries::Id::E96, Variable::Top, 9.7e-3f, 1.1e-1f, 9.8e5f, 1.02e6f},
        {ESeries::Id::E48, Variable::Tap, 3e-45f, 1e-43f, 1e-44f, 2e-44f},  // denormals
        {ESeries::Id::E48, Variable::Tap, 9.87f, 10.0f, 0.0999f, 0.1001f},  // off the members
        {ESeries::Id::E192, Variable::Tap, 3.3e38f, kMax, 1, 1.2f},         // the upper one overflows
        {ESeries::Id::E96, Variable::Tap, 1, 1.5f, 3.3e38f, kMax},          // the lower one
        {ESeries::Id::E192, Variable::Tap, 0, 10, 1, 2},                    // stepping 0
        {ESeries::Id::E96, Variable::Tap, 1, 2, -2, 2},                     // stepping below 0
    };
    for (const auto& c : cases) {
        auto w = Divider::DefaultSearchInputs();
        w.MaxErr = 1e30f;
        w.RuMin = c.ruMin;
        w.RuMax = c.ruMax;
        w.RlMin = c.rlMin;
        w.RlMax = c.rlMax;
        Divider::SearchOptions table;
        table.stepping = Stepping::Members;
        table.values = &ESeries::Members(c.id);
        Divider::SearchOptions series;
        Divider::UseSeries(series, c.id);
        const Outcome expected = Search(w, c.v, table);
        const Outcome run = Search(w, c.v, series);
        SCOPED_TRACE(std::string(ESeries::InfoOf(c.id).name) + " " + std::to_string(c.ruMin));
        EXPECT_EQ(run.walked, expected.walked);
        EXPECT_EQ(run.lines, expected.lines);
        EXPECT_EQ(run.stats.evaluated, expected.stats.evaluated);
        EXPECT_EQ(run.fault, expected.fault);
        EXPECT_TRUE(!expected.walked.empty() || !expected.fault.empty());
    }
}

// The closest pair is the first of smallest |deviation| over every pair evaluated, listed or not.
TEST(SearchStats, ClosestPair) {
    auto all = Divider::DefaultSearchInputs();
    all.MaxErr = 1e30f;
    all.RlMax = all.RuMax = 1e3f;
    const Outcome every = Search(all, Variable::Tap, {});
    ASSERT_FALSE(every.pairs.empty());
    std::size_t best = 0;
    for (std::size_t i = 1; i < every.pairs.size(); ++i) {
        if (std::fabs(every.pairs[i].deviation) < std::fabs(every.pairs[best].deviation)) best = i;
    }
    auto none = all;
    none.MaxErr = -1;
    const Outcome run = Search(none, Variable::Tap, {});
    EXPECT_TRUE(run.pairs.empty());
    EXPECT_EQ(run.stats.evaluated, every.evaluated);
    ASSERT_TRUE(run.stats.any);
    EXPECT_EQ(run.stats.closest.rl, every.pairs[best].rl);
    EXPECT_EQ(run.stats.closest.ru, every.pairs[best].ru);
    EXPECT_EQ(run.stats.closest.deviation, every.pairs[best].deviation);
}

}  // namespace
