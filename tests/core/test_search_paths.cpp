// SPDX-License-Identifier: MIT
// The search's fast paths against what they replace.
//
// - Where FaultsImpossible holds, Search runs the formulas unchecked; SearchChecked
//   always checks. Over the fuzz seed corpus, random inputs read the same way and the
//   bounds tables both give the same lines, pair count, fault and working values, bit
//   for bit.
// - Replayed rows are bounded by bisection (and on the x87 those of the tap branch otherwise
//   scanned): over series, table and listed walks, with and without stats, fixed resistors, a fault
//   and a stopping sink, the same lines, stats and end state as SearchChecked.
// - Lines use cached resistor texts and the fast engineering text: each of the 28224
//   lines of the 10 V search equals the line made from the working values at its
//   handover with the reference text (FloatToEngReference), byte for byte, where long
//   double is the x87 format the reference and the formulas here compute in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Differences.h"
#include "Divider.h"
#include "DividerChecked.h"
#include "Extended.h"
#include "Sanitized.h"
#if VARDIN_X87_REFERENCE
#include "FloatToEngReference.h"
#endif
#include "FuzzInput.h"
#include "Resistor.h"
#include "SearchBounds.h"
#include "SearchInput.h"
#include "Series.h"

namespace {

using Divider::Variable;

using TestSupport::BitsOf;
using TestSupport::Differences;
using TestSupport::ShortSweeps;

struct Outcome {
    std::vector<std::string> lines;
    std::size_t pairs = 0;
    std::string fault;
    Divider::WorkingValues w;
};

Outcome Run(const SearchInput& in, bool checked) {
    Outcome o;
    o.w = in.w;
    const Divider::PairSink sink = [&](const Divider::ListedPair& pair) { o.lines.emplace_back(pair.line); };
    try {
        o.pairs = checked ? Divider::SearchChecked(o.w, in.variable, {in.ruFixed, in.rlFixed}, sink)
                          : Divider::Search(o.w, in.variable, {in.ruFixed, in.rlFixed}, sink);
    } catch (const Extended::Fault& e) {
        o.fault = e.message();
    }
    return o;
}

// Runs both paths; returns whether the unchecked one ran.
bool ExpectSamePaths(const SearchInput& in, const std::string& what) {
    SCOPED_TRACE(what);
    const Outcome fast = Run(in, false);
    const Outcome checked = Run(in, true);
    EXPECT_EQ(fast.fault, checked.fault);
    EXPECT_EQ(fast.pairs, checked.pairs);
    EXPECT_EQ(fast.lines, checked.lines);
    EXPECT_EQ(Differences(fast.w, checked.w), "");
    return Divider::FaultsImpossible(in.w, {in.ruFixed, in.rlFixed});
}

SearchInput FromBytes(const std::vector<std::uint8_t>& bytes) {
    FuzzInput fuzz(bytes.data(), bytes.size());
    return ReadSearchInput(fuzz);
}

TEST(SearchPaths, UncheckedEqualsCheckedOnTheFuzzCorpus) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VARDIN_SEARCH_CORPUS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
        ExpectSamePaths(FromBytes(bytes), entry.path().filename().string());
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(SearchPaths, UncheckedEqualsCheckedOnRandomInputs) {
    std::mt19937_64 rng(13);
    const int cases = ShortSweeps() ? 2000 : 20000;
    int unchecked = 0;
    for (int i = 0; i < cases; ++i) {
        std::vector<std::uint8_t> bytes(48);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        // Mostly common voltages and series values, as the fuzzer's seeds favour them.
        if (i % 2 == 0) bytes[3] = bytes[4] = bytes[5] = 0;
        unchecked += ExpectSamePaths(FromBytes(bytes), "case " + std::to_string(i));
        if (HasFailure()) break;
    }
    // Enough of them take the unchecked path for the comparison to mean something.
    EXPECT_GT(unchecked, cases / 10);
}

TEST(SearchPaths, UncheckedEqualsCheckedOnTheBoundsTables) {
    for (std::uint8_t series : {0, 1, 2}) {
        for (const Bounds& b : kBounds) {
            for (Variable v : {Variable::Tap, Variable::Top, Variable::Bottom}) {
                for (const auto& [ruFixed, rlFixed] : {std::pair{false, false}, std::pair{false, true},
                                                       std::pair{true, false}, std::pair{true, true}}) {
                    SearchInput in{v, ruFixed, rlFixed, Divider::DefaultSearchInputs()};
                    in.w.Reihe = series;
                    in.w.RuMin = in.w.RlMin = b.min;
                    in.w.RuMax = in.w.RlMax = b.max;
                    in.w.Ru = in.w.Rl = b.min;
                    in.w.MaxErr = 0.05f;
                    ExpectSamePaths(in, "E" + std::to_string(6 << series) + " " + std::to_string(b.min) +
                                            " .. " + std::to_string(b.max) + " variable " +
                                            std::to_string(int(v)) + (ruFixed ? " ru fixed" : "") +
                                            (rlFixed ? " rl fixed" : ""));
                }
            }
        }
    }
}

// A search with options and stats, its sink stopping it (by throwing) after stopAfter lines.
struct StopSearch {};

struct WalkOutcome : Outcome {
    Divider::SearchStats stats;
};

WalkOutcome RunWalk(const Divider::WorkingValues& w, Variable v, Divider::SearchOptions options,
                    bool withStats, std::size_t stopAfter, bool checked) {
    WalkOutcome o;
    o.w = w;
    options.stats = withStats ? &o.stats : nullptr;
    const Divider::PairSink sink = [&](const Divider::ListedPair& pair) {
        if (o.lines.size() == stopAfter) throw StopSearch{};
        o.lines.emplace_back(pair.line);
    };
    try {
        o.pairs =
            checked ? Divider::SearchChecked(o.w, v, options, sink) : Divider::Search(o.w, v, options, sink);
    } catch (const Extended::Fault& e) {
        o.fault = e.message();
    } catch (const StopSearch&) {
        o.fault = "stopped";
    }
    return o;
}

void ExpectSamePair(const Divider::PairValues& a, const Divider::PairValues& b) {
    for (const auto& [x, y] :
         {std::pair{a.rl, b.rl}, std::pair{a.ru, b.ru}, std::pair{a.deviation, b.deviation},
          std::pair{a.u, b.u}, std::pair{a.uTolA, b.uTolA}, std::pair{a.uTolB, b.uTolB},
          std::pair{a.spread, b.spread}}) {
        EXPECT_EQ(BitsOf(x), BitsOf(y));
    }
}

void ExpectSameWalks(const WalkOutcome& fast, const WalkOutcome& checked) {
    EXPECT_EQ(fast.fault, checked.fault);
    EXPECT_EQ(fast.pairs, checked.pairs);
    EXPECT_EQ(fast.lines, checked.lines);
    EXPECT_EQ(Differences(fast.w, checked.w), "");
    EXPECT_EQ(fast.stats.evaluated, checked.stats.evaluated);
    EXPECT_EQ(fast.stats.any, checked.stats.any);
    ExpectSamePair(fast.stats.closest, checked.stats.closest);
}

// Rows after the first replay the upper walk, which the search bounds by bisection (or the tap
// branch scans) without looking at the pairs that are neither listed nor closer than the closest so
// far: the same lines, stats and end state (tolerances of the last pair, resistors where the loops
// stopped) as the checked loop, for the series and table walks, with and without stats, when a fault
// or the sink ends the search inside a replayed row, on every branch.
TEST(SearchPaths, ReplayedRowsEqualChecked) {
    using Divider::Stepping;
    const std::vector<float> listed = {1.5f, 2.2f, 3.3f, 4.7f, 6.8f, 10, 15, 22, 33, 47, 68, 100, 150, 220};
    const float kMax = std::numeric_limits<float>::max();
    const struct Case {
        Stepping stepping;
        ESeries::Id series;
        float ruMin, ruMax, rlMin, rlMax;
        float um, maxErr;
        bool ruFixed, rlFixed;
        std::size_t stopAfter;
    } cases[] = {
        {Stepping::Members, ESeries::Id::E192, 100, 1e4f, 100, 1e4f, 1.275f, 0.01f, false, false, SIZE_MAX},
        {Stepping::Members, ESeries::Id::E192, 100, 1e4f, 100, 1e4f, 1.275f, -1, false, false, SIZE_MAX},
        {Stepping::Members, ESeries::Id::E192, 100, 1e4f, 100, 1e4f, 2.5f, 1e30f, false, false, SIZE_MAX},
        {Stepping::Members, ESeries::Id::E192, 1, 10e6f, 1, 10e6f, 3.3f, 1e-3f, false, false, SIZE_MAX},
        {Stepping::Members, ESeries::Id::E192, 100, 1e4f, 100, 1e4f, 1.275f, 0.01f, false, false, 300},
        {Stepping::Members, ESeries::Id::E96, 12.3f, 4567, 7.77f, 999, 0.2f, 0.002f, false, false, SIZE_MAX},
        {Stepping::Members, ESeries::Id::E96, 12.3f, 4567, 7.77f, 999, 0.2f, 0.002f, false, true, SIZE_MAX},
        {Stepping::Members, ESeries::Id::E96, 12.3f, 4567, 7.77f, 999, 0.2f, 0.002f, true, false, SIZE_MAX},
        {Stepping::Members, ESeries::Id::E192, 1, 100, 3.3e38f, kMax, 1.275f, 1e30f, false, false, SIZE_MAX},
        {Stepping::Listed, ESeries::Id::E192, 2, 150, 1, 220, 1.275f, 0.05f, false, false, SIZE_MAX},
        {Stepping::Listed, ESeries::Id::E192, 2, 150, 1, 220, 1.275f, 1e30f, false, false, 40},
        {Stepping::NextHigher, ESeries::Id::E24, 1, 10e6f, 1, 10e6f, 1.275f, 0.01f, false, false, SIZE_MAX},
        {Stepping::NextHigher, ESeries::Id::E12, 3, 5e5f, 0.5f, 7e5f, 4.99f, -1, false, false, SIZE_MAX},
    };
    int index = 0;
    for (const Case& c : cases) {
        Divider::WorkingValues w = Divider::DefaultSearchInputs();
        w.Um = c.um;
        w.MaxErr = c.maxErr;
        w.Tol = 0.005f;
        w.RuMin = c.ruMin;
        w.RuMax = c.ruMax;
        w.RlMin = c.rlMin;
        w.RlMax = c.rlMax;
        w.Ru = 330;
        w.Rl = 47;
        Divider::SearchOptions options;
        options.ruFixed = c.ruFixed;
        options.rlFixed = c.rlFixed;
        if (c.stepping == Stepping::Listed) {
            options.stepping = Stepping::Listed;
            options.values = &listed;
        } else if (c.stepping == Stepping::Members) {
            Divider::UseSeries(options, c.series);
        } else {
            w.Reihe = ESeries::Reihe(c.series);
        }
        ASSERT_TRUE(Divider::FaultsImpossible(w, options));
        for (Variable v : {Variable::Tap, Variable::Top, Variable::Bottom}) {
            // 1.8 M pairs (E192 1 to 10 Mohm): the tap branch only, not with short sweeps, and where the
            // checked walk it is held against computes in hardware
            if (c.ruMax == 10e6f && c.stepping == Stepping::Members &&
                (v != Variable::Tap || ShortSweeps() || !Extended::kRealIsLongDouble))
                continue;
            for (bool withStats : {true, false}) {
                SCOPED_TRACE("case " + std::to_string(index) + " variable " + std::to_string(int(v)) +
                             (withStats ? " with stats" : ""));
                ExpectSameWalks(RunWalk(w, v, options, withStats, c.stopAfter, false),
                                RunWalk(w, v, options, withStats, c.stopAfter, true));
            }
        }
        ++index;
    }
}

// Searches whose rows the bisection bounds, each with what makes it hard: rising and falling
// deviations, a span of 0 (every deviation equal), long runs of equal voltages (a tap a few
// float steps above its bottom), large and tiny magnitudes, each branch.
struct BisectedCase {
    const char* name;
    Variable variable;
    ESeries::Id series;
    float rMin, rMax;
    float uh, um, ul;
};

constexpr BisectedCase kBisectedCases[] = {
    {"tap", Variable::Tap, ESeries::Id::E48, 100, 1e4f, 5.0f, 1.275f, 0.0f},
    {"tap, falling span", Variable::Tap, ESeries::Id::E24, 10, 1e5f, 0.0f, 3.0f, 5.0f},
    {"top", Variable::Top, ESeries::Id::E48, 1e3f, 1e5f, 3.3f, 0.8f, 0.0f},
    {"top, negative span", Variable::Top, ESeries::Id::E24, 1, 1e4f, 4.0f, -2.0f, 1.0f},
    {"bottom", Variable::Bottom, ESeries::Id::E48, 100, 1e4f, 3.3f, 0.0f, -5.0f},
    {"tap, runs of equal voltages", Variable::Tap, ESeries::Id::E24, 1, 1e4f, 1.0000005f, 1.00000025f, 1.0f},
    {"tap above its target, runs", Variable::Tap, ESeries::Id::E24, 1, 1e4f, 1.0000005f, 0.99999994f, 1.0f},
    {"top, runs of equal voltages", Variable::Top, ESeries::Id::E24, 1, 1e4f, 1.0f, 1.0f, 0.9999999f},
    {"span 0", Variable::Tap, ESeries::Id::E12, 1, 1e4f, 2.0f, 2.0f, 2.0f},
    {"large voltages", Variable::Tap, ESeries::Id::E24, 1, 1e4f, 1e30f, 3e29f, -1e30f},
    {"tiny voltages", Variable::Bottom, ESeries::Id::E24, 1, 1e4f, 3e-30f, 1e-30f, -2e-30f},
};

Divider::WorkingValues BisectedInputs(const BisectedCase& c, float maxErr) {
    Divider::WorkingValues w = Divider::DefaultSearchInputs();
    w.Uh = c.uh;
    w.Um = c.um;
    w.Ul = c.ul;
    w.RuMin = w.RlMin = c.rMin;
    w.RuMax = w.RlMax = c.rMax;
    w.Tol = 0.02f;
    w.MaxErr = maxErr;
    return w;
}

Divider::SearchOptions BisectedOptions(const BisectedCase& c) {
    Divider::SearchOptions options;
    if (ESeries::FromTable(c.series)) {
        Divider::UseSeries(options, c.series);
    }
    return options;
}

Divider::WorkingValues WithReihe(Divider::WorkingValues w, const BisectedCase& c) {
    if (!ESeries::FromTable(c.series)) w.Reihe = ESeries::Reihe(c.series);
    return w;
}

// The upper walk stepped beforehand (its end value last), as SearchJobs gives it: then the first row
// is replayed, and bisected, too.
std::vector<float> UpperWalk(const BisectedCase& c, const Divider::WorkingValues& w) {
    const Divider::SearchOptions options = BisectedOptions(c);
    std::vector<float> walk = {w.RuMin};
    while (walk.back() < w.RuMax) walk.push_back(Divider::NextValue(options, w.Reihe, walk.back()));
    return walk;
}

// Every |deviation| of the case's pairs, ascending, from the checked walk.
std::vector<float> Deviations(const BisectedCase& c) {
    Divider::WorkingValues w = WithReihe(BisectedInputs(c, std::numeric_limits<float>::max()), c);
    std::vector<float> d;
    Divider::SearchChecked(w, c.variable, BisectedOptions(c),
                           [&](const Divider::ListedPair& p) { d.push_back(std::fabs(p.deviation)); });
    std::sort(d.begin(), d.end());
    d.erase(std::unique(d.begin(), d.end()), d.end());
    return d;
}

// An error equal to a pair's |deviation| lists it, the next float below does not: where the margins
// of the bisection fell short of the rounding, a pair at the edge of a run would be lost. Over errors
// spread across each case's deviations, 0, below 0 (the closest pair alone, ties in runs of equal
// voltages) and NaN, with and without stats, the first row stepped or replayed: the walk's lines,
// stats and end state.
TEST(SearchPaths, BisectedRowsAtErrorsOnAPairsDeviation) {
    const int spread = ShortSweeps() ? 6 : 16;
    for (const BisectedCase& c : kBisectedCases) {
        const std::vector<float> d = Deviations(c);
        ASSERT_FALSE(d.empty()) << c.name;
        std::vector<float> errors = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
        for (int k = 0; k < spread; ++k) {
            const float e = d[d.size() * k / spread];
            errors.push_back(e);
            errors.push_back(std::nextafter(e, 0.0f));
        }
        for (const float e : errors) {
            const Divider::WorkingValues w = WithReihe(BisectedInputs(c, e), c);
            const std::vector<float> walk = UpperWalk(c, w);
            for (const auto& [withStats, given] :
                 {std::pair{true, false}, std::pair{true, true}, std::pair{false, false}}) {
                if (!withStats && ShortSweeps()) continue;
                SCOPED_TRACE(std::string(c.name) + " error " + std::to_string(e) +
                             (withStats ? " with stats" : "") + (given ? ", the upper walk given" : ""));
                Divider::SearchOptions options = BisectedOptions(c);
                if (given) options.upperWalk = &walk;
                ExpectSameWalks(RunWalk(w, c.variable, options, withStats, SIZE_MAX, false),
                                RunWalk(w, c.variable, options, withStats, SIZE_MAX, true));
            }
        }
    }
}

// A row of a ranked search hands over what may rank among its best: the keep nearest (ties in the
// search's order) or its first keep listed pairs, among them every pair the walk's ranking keeps, and
// nothing the walk does not list; its stats stay the walk's.
TEST(SearchPaths, RowPicksHoldEachRowsBest) {
    using Divider::RowPick;
    for (const BisectedCase& c : kBisectedCases) {
        const std::vector<float> d = Deviations(c);
        for (const float e : {std::numeric_limits<float>::max(), d[d.size() / 3], d[d.size() / 20], -1.0f}) {
            for (const RowPick pick : {RowPick::Nearest, RowPick::Lowest}) {
                for (const std::size_t keep : {std::size_t{1}, std::size_t{3}, std::size_t{25}}) {
                    if (keep == 25 && ShortSweeps()) continue;
                    SCOPED_TRACE(std::string(c.name) + " error " + std::to_string(e) +
                                 (pick == RowPick::Nearest ? " nearest " : " lowest ") +
                                 std::to_string(keep));
                    const Divider::WorkingValues w = WithReihe(BisectedInputs(c, e), c);
                    Divider::SearchOptions options = BisectedOptions(c);
                    Divider::SearchStats stats, checkedStats;
                    std::vector<Divider::PairValues> all, picked;
                    options.stats = &checkedStats;
                    Divider::WorkingValues wChecked = w;
                    Divider::SearchChecked(wChecked, c.variable, options,
                                           [&](const Divider::ListedPair& p) { all.push_back(p); });
                    options.stats = &stats;
                    options.pick = pick;
                    options.keep = keep;
                    Divider::WorkingValues wFast = w;
                    Divider::Search(wFast, c.variable, options,
                                    [&](const Divider::ListedPair& p) { picked.push_back(p); });
                    EXPECT_EQ(Differences(wFast, wChecked), "");
                    EXPECT_EQ(stats.evaluated, checkedStats.evaluated);
                    EXPECT_EQ(stats.any, checkedStats.any);
                    ExpectSamePair(stats.closest, checkedStats.closest);
                    // Row by row: the picked pairs, in order, are listed ones, and hold the row's best.
                    std::size_t at = 0;
                    for (std::size_t begin = 0; begin < all.size();) {
                        std::size_t end = begin;
                        while (end < all.size() && all[end].rl == all[begin].rl) ++end;
                        std::vector<std::size_t> best(end - begin);
                        for (std::size_t i = 0; i < best.size(); ++i) best[i] = begin + i;
                        if (pick == RowPick::Nearest) {
                            std::stable_sort(best.begin(), best.end(), [&](std::size_t a, std::size_t b) {
                                return std::fabs(all[a].deviation) < std::fabs(all[b].deviation);
                            });
                        }
                        best.resize(std::min(best.size(), keep));
                        std::sort(best.begin(), best.end());
                        std::size_t b = 0;
                        for (; at < picked.size() && picked[at].rl == all[begin].rl; ++at) {
                            std::size_t i = begin;
                            while (i < end && BitsOf(all[i].ru) != BitsOf(picked[at].ru)) ++i;
                            ASSERT_LT(i, end) << "a pair the walk does not list, " << picked[at].ru;
                            ExpectSamePair(picked[at], all[i]);
                            if (b < best.size() && best[b] == i) ++b;
                        }
                        EXPECT_EQ(b, best.size()) << "a best pair missing in the row of " << all[begin].rl;
                        begin = end;
                    }
                    EXPECT_EQ(at, picked.size());
                }
            }
        }
    }
}

#if VARDIN_X87_REFERENCE
// Each row replays the upper walk: the pairs come in the order of two independent walks.
TEST(SearchPaths, EveryLineEqualsTheReferenceText) {
    std::vector<float> walk;
    for (float r = 1.0f; r < 10e6f; r = Resistor::StepUp(ESeries::Reihe(ESeries::Id::E24), r))
        walk.push_back(r);
    walk.push_back(10e6f);  // the lower walk of the bottom branch includes its maximum
    for (Variable v : {Variable::Tap, Variable::Top, Variable::Bottom}) {
        Divider::WorkingValues w = Divider::DefaultSearchInputs();
        w.MaxErr = v == Variable::Tap ? 10.0f : 1e30f;
        std::size_t lines = 0;
        std::size_t wrong = 0;
        Divider::Search(w, v, {}, [&](std::string_view line) {
            using FloatToEngReference::FloatToEng;
            const long double uh = w.Uh, um = w.Um, ul = w.Ul, ru = w.Ru, rl = w.Rl;
            const float u = static_cast<float>(v == Variable::Tap   ? ul + ((uh - ul) / (ru + rl)) * rl
                                               : v == Variable::Top ? ((um - ul) * ru) / rl + um
                                                                    : um - ((uh - um) * rl) / ru);
            const float target = v == Variable::Tap ? w.Um : v == Variable::Top ? w.Uh : w.Ul;
            const float deviation = static_cast<float>(static_cast<long double>(u) - target);
            const std::string expected = FloatToEng(2, 7, true, w.Rl) + " " + FloatToEng(2, 7, true, w.Ru) +
                                         " " + FloatToEng(3, 8, true, rl + ru) + "  " +
                                         FloatToEng(2, 9, true, deviation) + " " + FloatToEng(3, 8, true, u) +
                                         "  " + FloatToEng(2, 7, true, w.TolSpread);
            const bool inOrder = w.Rl == walk[lines / 168] && w.Ru == walk[lines % 168];
            ++lines;
            if ((line != expected || !inOrder) && ++wrong <= 5)
                ADD_FAILURE() << "line " << lines << " '" << line << "' expected '" << expected << "'"
                              << (inOrder ? "" : " (pair out of order)");
        });
        EXPECT_EQ(lines, v == Variable::Bottom ? 168u * 169u : 168u * 168u);
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(w.Ru, 10e6f);  // the values at which the loops stopped
        EXPECT_EQ(w.Rl, v == Variable::Bottom ? 11e6f : 10e6f);
    }
}
#endif

}  // namespace
