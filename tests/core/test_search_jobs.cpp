// SPDX-License-Identifier: MIT
// A search split in chunks over threads against the search on one: the same lines in the same
// order, byte for byte, the same stats, count, end state and fault, for every thread count,
// chunk size and chunks in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Differences.h"
#include "Divider.h"
#include "Extended.h"
#include "FuzzInput.h"
#include "Sanitized.h"
#include "SearchBounds.h"
#include "SearchInput.h"
#include "SearchJobs.h"
#include "Series.h"

namespace {

using Divider::Stepping;
using Divider::Variable;
using TestSupport::BitsOf;
using TestSupport::Differences;

// What a run leaves behind, in one form for both kinds of search so that they compare field by
// field. After a fault, evaluated keeps its 0 because the search never returned a count; lines,
// stats and working values stay as they were at the throw.
struct Outcome {
    std::vector<std::string> lines;
    std::vector<std::pair<float, float>> pairs;  // (rl, ru) of each line
    std::size_t evaluated = 0;                   // the count returned
    Divider::SearchStats stats;
    std::string fault;
    Divider::WorkingValues w;
};

struct SearchCase {
    const char* name;
    Divider::WorkingValues w;
    Variable variable;
    Divider::SearchOptions options;
};

Outcome OneThread(const SearchCase& search) {
    Outcome o;
    o.w = search.w;
    Divider::SearchOptions options = search.options;
    options.stats = &o.stats;
    try {
        o.evaluated = Divider::Search(o.w, search.variable, options,
                                      Divider::PairSink([&](const Divider::ListedPair& p) {
                                          o.lines.emplace_back(p.line);
                                          o.pairs.emplace_back(p.rl, p.ru);
                                      }));
    } catch (const Extended::Fault& f) {
        o.fault = f.message();
    }
    return o;
}

// Collects a chunk's lines; counts the sinks alive.
class Lines : public SearchJobs::ChunkSink {
public:
    // Raises the shared maximum to the new count without a lock. A failed exchange reloads seen,
    // so the loop ends either when this count is stored or when another thread has stored one at
    // least as high.
    explicit Lines(std::atomic<int>& alive, std::atomic<int>& most) : alive_(alive) {
        const int now = ++alive_;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
    }
    // A copy would lower the count on destruction without having raised it.
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    ~Lines() override { --alive_; }
    void Pair(const Divider::ListedPair& p) override {
        lines.emplace_back(p.line);
        pairs.emplace_back(p.rl, p.ru);
    }
    std::vector<std::string> lines;
    std::vector<std::pair<float, float>> pairs;

private:
    // Belongs to the caller and must outlive the sink, whose destructor still writes to it.
    std::atomic<int>& alive_;
};

struct Split {
    unsigned jobs;
    std::size_t chunkRows;
    std::size_t inFlight;
};

Outcome Chunked(const SearchCase& search, const Split& split, int& mostAlive) {
    Outcome o;
    o.w = search.w;
    Divider::SearchOptions options = search.options;
    options.stats = &o.stats;
    std::atomic<int> alive{0}, most{0}, taking{0};
    const SearchJobs::Settings settings{split.jobs, split.chunkRows, split.inFlight};
    try {
        o.evaluated = SearchJobs::Search(
            o.w, search.variable, options, settings,
            [&](bool) { return std::make_unique<Lines>(alive, most); },
            [&](SearchJobs::ChunkSink& sink) {
                EXPECT_EQ(++taking, 1) << "two takes at once";  // on worker threads, one at a time
                auto& lines = static_cast<Lines&>(sink);
                o.lines.insert(o.lines.end(), lines.lines.begin(), lines.lines.end());
                o.pairs.insert(o.pairs.end(), lines.pairs.begin(), lines.pairs.end());
                --taking;
            });
    } catch (const Extended::Fault& f) {
        o.fault = f.message();
    }
    mostAlive = most.load();
    return o;
}

// Sets series and tolerance together, so a case that wants another tolerance must overwrite Tol
// afterwards. The voltages stay at the defaults unless the caller changes them. A negative maxErr
// lists no pair, since |deviation| cannot be below zero; 1e30 lets every pair through.
Divider::WorkingValues Inputs(float rlMin, float rlMax, float ruMin, float ruMax, ESeries::Id series,
                              float maxErr = 0.01f) {
    auto w = Divider::DefaultSearchInputs();
    w.RlMin = rlMin;
    w.RlMax = rlMax;
    w.RuMin = ruMin;
    w.RuMax = ruMax;
    w.Reihe = ESeries::Reihe(series);
    w.Tol = ESeries::InfoOf(series).tol;
    w.MaxErr = maxErr;
    return w;
}

Divider::SearchOptions Walking(ESeries::Id series) {
    Divider::SearchOptions o;
    Divider::UseSeries(o, series);
    return o;
}

// Kept at file scope because the jobs hold its address after Jobs() has returned. The values
// ascend.
const std::vector<float> kListed = {1.0f,   1.5f,   2.2f,   3.3f,   4.7f,  6.8f,   10.0f,
                                    15.0f,  22.0f,  33.0f,  47.0f,  68.0f, 100.0f, 150.0f,
                                    220.0f, 330.0f, 470.0f, 680.0f, 1e3f};

std::vector<SearchCase> SearchCases() {
    using ESeries::Id;
    std::vector<SearchCase> cases;
    cases.push_back({"E24 tap", Inputs(1, 10e6f, 1, 10e6f, Id::E24), Variable::Tap, Walking(Id::E24)});
    cases.push_back(
        {"E192 tap", Inputs(1e3f, 20e3f, 1e3f, 20e3f, Id::E192), Variable::Tap, Walking(Id::E192)});
    auto top = Inputs(10, 10e3f, 100, 100e3f, ESeries::Id::E96, 0.02f);
    top.Uh = 12.0f;
    top.Um = 3.3f;
    cases.push_back({"E96 top", top, Variable::Top, Walking(Id::E96)});
    // The maximum is a member: the bottom branch walks it.
    auto bottom = Inputs(100, 1e3f, 100, 10e3f, Id::E48, 0.05f);
    bottom.Uh = 12.0f;
    bottom.Um = 5.0f;
    bottom.Ul = -3.0f;
    cases.push_back({"E48 bottom", bottom, Variable::Bottom, Walking(Id::E48)});
    cases.push_back({"E12 bottom, maximum off the series", Inputs(1, 5000, 1, 1e3f, Id::E12, 0.1f),
                     Variable::Bottom, Walking(Id::E12)});
    Divider::SearchOptions comma = Walking(Id::E24);
    comma.separator = ',';  // every chunk's lines take it
    cases.push_back(
        {"E24 tap, decimal comma", Inputs(1, 1e5f, 1, 1e5f, Id::E24, 0.1f), Variable::Tap, comma});
    Divider::SearchOptions listed;
    listed.stepping = Stepping::Listed;
    listed.values = &kListed;
    cases.push_back({"listed tap, minimum unlisted", Inputs(1.2f, 700, 0.9f, 1e3f, Id::E24, 1.0f),
                     Variable::Tap, listed});
    cases.push_back({"listed bottom", Inputs(1.5f, 680, 1, 1e3f, Id::E24, 1.0f), Variable::Bottom, listed});
    auto fixed = Inputs(1, 1e6f, 0, 0, Id::E24, 0.05f);
    fixed.Ru = 4.7e3f;
    Divider::SearchOptions fixedUpper = Walking(Id::E24);
    fixedUpper.ruFixed = true;
    cases.push_back({"fixed upper", fixed, Variable::Tap, fixedUpper});
    // Nothing within the error: the stats alone, ties of |deviation| across decades.
    cases.push_back({"closest only", Inputs(1, 1e6f, 1, 1e6f, Id::E24, -1), Variable::Tap, Walking(Id::E24)});
    cases.push_back({"every pair", Inputs(1, 1e4f, 1, 1e4f, Id::E6, 1e30f), Variable::Tap, Walking(Id::E6)});
    // In a circuit: a loaded, biased tap with bounds and the worst case, and a biased top whose
    // voltage tolerance widens the spread; their closest pairs are those the bounds keep.
    Divider::SearchOptions loaded = Walking(Id::E24);
    loaded.circuit.load = 47e3f;
    loaded.circuit.tapCurrent = 2e-6f;
    loaded.circuit.totalMin = 5e3f;
    loaded.circuit.currentMax = 1e-3f;
    loaded.circuit.voltageTol = 0.01f;
    loaded.circuit.worstCase = true;
    cases.push_back({"circuit tap", Inputs(10, 1e6f, 10, 1e6f, Id::E24, 0.1f), Variable::Tap, loaded});
    Divider::SearchOptions biased = Walking(Id::E96);
    biased.circuit.tapCurrent = -50e-9f;
    biased.circuit.voltageTol = 0.02f;
    biased.circuit.maxPower = 1e-3f;
    cases.push_back({"circuit top", top, Variable::Top, biased});
    // A tolerance above 1 takes the checked path; 2.5 ru - 0.5 rl divides by zero at rl 7.5,
    // ru 1.5: within the row, or at its first pair where the upper walk starts at 1.5.
    for (const float ruMin : {1.0f, 1.5f}) {
        auto w = Inputs(1, 1e3f, ruMin, 7, Id::E24, 1e30f);
        w.Tol = 1.5f;
        cases.push_back({ruMin == 1.0f ? "checked fault within a row" : "checked fault at a row's first pair",
                         w, Variable::Tap, Walking(Id::E24)});
    }
    // The lower walk steps past the last member of the table.
    cases.push_back({"E192 past the table's end", Inputs(1e38f, FLT_MAX, 1, 100, Id::E192, 1e30f),
                     Variable::Tap, Walking(Id::E192)});
    // The upper walk's stepping faults on the first row.
    cases.push_back({"upper walk faults", Inputs(1, 100, 3.3e38f, FLT_MAX, Id::E192, 1e30f), Variable::Tap,
                     Walking(Id::E192)});
    return cases;
}

TEST(SearchJobs, ChunksGiveTheOneThreadSearch) {
    const std::vector<Split> all = {{1, 0, 0}, {2, 0, 0}, {2, 1, 1}, {3, 2, 0}, {3, 5, 2},
                                    {8, 1, 0}, {8, 3, 4}, {8, 0, 1}, {8, 7, 16}};
    const std::vector<Split> few = {{2, 1, 1}, {3, 5, 2}, {8, 0, 1}};  // with short sweeps
    for (const SearchCase& search : SearchCases()) {
        const Outcome one = OneThread(search);
        for (const Split& s : TestSupport::ShortSweeps() ? few : all) {
            SCOPED_TRACE(std::string(search.name) + ", " + std::to_string(s.jobs) + " threads, rows " +
                         std::to_string(s.chunkRows) + ", in flight " + std::to_string(s.inFlight));
            int mostAlive = 0;
            const Outcome many = Chunked(search, s, mostAlive);
            ASSERT_EQ(many.lines.size(), one.lines.size());
            EXPECT_TRUE(many.lines == one.lines);
            EXPECT_TRUE(many.pairs == one.pairs);
            EXPECT_EQ(many.fault, one.fault);
            if (one.fault.empty()) {
                EXPECT_EQ(many.evaluated, one.evaluated);
            }
            EXPECT_EQ(many.stats.evaluated, one.stats.evaluated);
            EXPECT_EQ(many.stats.upperWalks, one.stats.upperWalks);
            EXPECT_EQ(many.stats.any, one.stats.any);
            EXPECT_EQ(BitsOf(many.stats.closest.rl), BitsOf(one.stats.closest.rl));
            EXPECT_EQ(BitsOf(many.stats.closest.ru), BitsOf(one.stats.closest.ru));
            EXPECT_EQ(BitsOf(many.stats.closest.deviation), BitsOf(one.stats.closest.deviation));
            EXPECT_EQ(BitsOf(many.stats.closest.uTolA), BitsOf(one.stats.closest.uTolA));
            EXPECT_EQ(Differences(many.w, one.w), "");
            const std::size_t inFlight = s.inFlight != 0 ? s.inFlight : 2 * std::size_t{s.jobs};
            EXPECT_LE(static_cast<std::size_t>(mostAlive), std::max<std::size_t>(inFlight, 1));
        }
    }
}

// For tests that count sinks or stop the search and have no use for the lines.
struct Discard : SearchJobs::ChunkSink {
    void Pair(const Divider::ListedPair&) override {}
};

// The same over the search fuzzer's seeds, random inputs read the same way and the bounds tables:
// denormal rows, rows up to the float maximum, reversed and equal bounds, zero and negative minima.
TEST(SearchJobs, ChunksGiveTheOneThreadSearchOnFuzzInputsAndBounds) {
    std::vector<std::pair<std::string, SearchInput>> inputs;
    const auto fromBytes = [](const std::vector<std::uint8_t>& bytes) {
        FuzzInput fuzz(bytes.data(), bytes.size());
        return ReadSearchInput(fuzz);
    };
    for (const auto& entry : std::filesystem::directory_iterator(VARDIN_SEARCH_CORPUS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        inputs.emplace_back(entry.path().filename().string(),
                            fromBytes(std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), {})));
    }
    std::mt19937_64 rng(23);
    for (int i = 0, n = TestSupport::ShortSweeps() ? 300 : 3000; i < n; ++i) {
        std::vector<std::uint8_t> bytes(48);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        if (i % 2 == 0) bytes[3] = bytes[4] = bytes[5] = 0;
        inputs.emplace_back("case " + std::to_string(i), fromBytes(bytes));
    }
    for (const std::uint8_t series : {0, 2}) {
        for (const Bounds& b : kBounds) {
            for (const Variable v : {Variable::Tap, Variable::Top, Variable::Bottom}) {
                SearchInput in{v, false, false, Divider::DefaultSearchInputs()};
                in.w.Reihe = series;
                in.w.RuMin = in.w.RlMin = b.min;
                in.w.RuMax = in.w.RlMax = b.max;
                in.w.Ru = in.w.Rl = b.min;
                in.w.MaxErr = 0.05f;
                // The upper walk kept short: the rows are what is split.
                if (b.max > 1e30f) in.w.RuMax = std::min(b.max, b.min * 100);
                inputs.emplace_back("bounds " + std::to_string(b.min) + " .. " + std::to_string(b.max) +
                                        " E" + std::to_string(6 << series) + " variable " +
                                        std::to_string(int(v)),
                                    in);
            }
        }
    }
    int split = 0;
    for (const auto& [name, in] : inputs) {
        Divider::SearchOptions options;
        options.ruFixed = in.ruFixed;
        options.rlFixed = in.rlFixed;
        const SearchCase search{name.c_str(), in.w, in.variable, options};
        const Outcome one = OneThread(search);
        int mostAlive = 0;
        const Outcome many = Chunked(search, {3, 1, 2}, mostAlive);
        SCOPED_TRACE(name);
        EXPECT_TRUE(many.lines == one.lines);
        EXPECT_EQ(many.fault, one.fault);
        EXPECT_EQ(many.stats.evaluated, one.stats.evaluated);
        EXPECT_EQ(many.stats.upperWalks, one.stats.upperWalks);
        EXPECT_EQ(many.stats.any, one.stats.any);
        EXPECT_EQ(BitsOf(many.stats.closest.deviation), BitsOf(one.stats.closest.deviation));
        EXPECT_EQ(BitsOf(many.stats.closest.rl), BitsOf(one.stats.closest.rl));
        EXPECT_EQ(Differences(many.w, one.w), "");
        split += !in.rlFixed && one.pairs.size() > 1 && one.pairs.front().first != one.pairs.back().first;
        if (HasFailure()) break;
    }
    EXPECT_GT(split, TestSupport::ShortSweeps() ? 20 : 100);  // enough of them list pairs of several rows
}

// One thread, a fixed lower resistor, one row or more pairs than the limit: one sink, made alone.
TEST(SearchJobs, WhatCannotSplitRunsAlone) {
    const auto w = Inputs(1, 1e3f, 1, 1e3f, ESeries::Id::E24, 1e30f);  // 72 x 72 pairs
    Divider::SearchOptions fixedLower;
    fixedLower.rlFixed = true;
    const struct {
        Divider::WorkingValues w;
        Divider::SearchOptions options;
        SearchJobs::Settings settings;
        bool alone;
    } cases[] = {
        {w, {}, {1, 1, 0}, true},
        {w, fixedLower, {4, 1, 0}, true},
        {Inputs(100, 100, 1, 1e3f, ESeries::Id::E24), {}, {4, 1, 0}, true},
        {w, {}, {4, 1, 0, 72 * 72 - 1}, true},
        {w, {}, {4, 1, 0, 72 * 72}, false},
    };
    for (const auto& c : cases) {
        std::atomic<int> alone{0}, apart{0};
        auto run = c.w;
        run.Rl = 100;
        SearchJobs::Search(
            run, Variable::Tap, c.options, c.settings,
            [&](bool one) {
                ++(one ? alone : apart);
                return std::make_unique<Discard>();
            },
            [](SearchJobs::ChunkSink&) {});
        EXPECT_EQ(alone.load(), c.alone ? 1 : 0) << c.settings.jobs << " " << c.settings.pairLimit;
        EXPECT_EQ(apart.load(), c.alone ? 0 : 72) << c.settings.jobs << " " << c.settings.pairLimit;
    }
}

// A chunk of one row costs that row, not a walk of the upper values as well, nor a look at each
// pair nearer than the chunk's own closest so far (with thousands of listed values, a chunk a row,
// the threads spent their time stepping and looking at half of each row). The upper walk is
// stepped once a search, and a chunk takes as the closest only pairs nearer than those of the
// chunks taken before it: past the first chunks on the threads, about as few as one thread does.
TEST(SearchJobs, AChunkCostsItsRowsAlone) {
    std::vector<float> values;
    for (int i = 0; i < 400; ++i) values.push_back(1.0f + static_cast<float>(i) * 0.25f);
    Divider::SearchOptions listed;
    listed.stepping = Stepping::Listed;
    listed.values = &values;
    const struct {
        const char* name;
        SearchCase search;
        std::size_t rowPairs;
    } cases[] = {
        {"listed", {"", Inputs(1, 1e3f, 1, 1e3f, ESeries::Id::E24, 0), Variable::Tap, listed}, 400},
        {"E192",
         {"", Inputs(1, 1e6f, 1, 1e6f, ESeries::Id::E192, 0), Variable::Tap, Walking(ESeries::Id::E192)},
         6 * 192},
        {"E24 top",
         {"", Inputs(1, 1e6f, 1, 1e6f, ESeries::Id::E24, 0.01f), Variable::Top, Walking(ESeries::Id::E24)},
         6 * 24},
    };
    for (const auto& c : cases) {
        const Outcome one = OneThread(c.search);
        EXPECT_EQ(one.stats.upperWalks, 1u) << c.name;
        for (const Split& s : {Split{4, 1, 0}, Split{2, 3, 0}, Split{15, 0, 0}}) {
            int mostAlive = 0;
            const Outcome many = Chunked(c.search, s, mostAlive);
            EXPECT_EQ(many.stats.upperWalks, 1u) << c.name << ", " << s.jobs << " threads";
            // The chunks started before the first was taken may each look at a whole row.
            const std::size_t early = (s.inFlight != 0 ? s.inFlight : 2 * s.jobs) + s.jobs;
            EXPECT_LE(many.stats.nearer, one.stats.nearer + 2 * early * c.rowPairs)
                << c.name << ", " << s.jobs;
            EXPECT_EQ(many.stats.evaluated, one.stats.evaluated) << c.name;
            EXPECT_TRUE(many.lines == one.lines) << c.name;
        }
    }
}

// A take that stops the search within its chunk (StopAt, as the command line's ranking does where
// the records would pass their bound) ends it as a sink throwing at that pair on one thread does:
// the same lines before it, count, stats and end state.
TEST(SearchJobs, ATakeStoppingWithinItsChunkGivesTheOneThreadStop) {
    struct Full {};
    const std::vector<SearchCase> all = SearchCases();
    for (const SearchCase& search : all) {
        const Outcome whole = OneThread(search);
        if (!whole.fault.empty() || whole.lines.size() < 3) continue;
        for (const std::size_t at : {std::size_t{0}, whole.lines.size() / 3, whole.lines.size() - 1}) {
            Outcome one;
            one.w = search.w;
            Divider::SearchOptions options = search.options;
            options.stats = &one.stats;
            EXPECT_THROW(Divider::Search(one.w, search.variable, options,
                                         Divider::PairSink([&](const Divider::ListedPair& p) {
                                             if (one.lines.size() == at) throw Full{};
                                             one.lines.emplace_back(p.line);
                                         })),
                         Full);
            for (const Split& s : {Split{2, 1, 1}, Split{4, 3, 0}, Split{8, 0, 0}}) {
                SCOPED_TRACE(std::string(search.name) + ", at " + std::to_string(at) + ", " +
                             std::to_string(s.jobs) + " threads, rows " + std::to_string(s.chunkRows));
                Outcome many;
                many.w = search.w;
                Divider::SearchOptions chunked = search.options;
                chunked.stats = &many.stats;
                std::atomic<int> alive{0}, most{0};
                EXPECT_THROW(SearchJobs::Search(
                                 many.w, search.variable, chunked, {s.jobs, s.chunkRows, s.inFlight},
                                 [&](bool) { return std::make_unique<Lines>(alive, most); },
                                 [&](SearchJobs::ChunkSink& sink) {
                                     const auto& lines = static_cast<Lines&>(sink).lines;
                                     const std::size_t room = at - many.lines.size();
                                     if (lines.size() > room) {
                                         many.lines.insert(many.lines.end(), lines.begin(),
                                                           lines.begin() + room);
                                         throw SearchJobs::StopAt{room, std::make_exception_ptr(Full{})};
                                     }
                                     many.lines.insert(many.lines.end(), lines.begin(), lines.end());
                                 }),
                             Full);
                EXPECT_TRUE(many.lines == one.lines);
                EXPECT_EQ(many.stats.evaluated, one.stats.evaluated);
                EXPECT_EQ(many.stats.any, one.stats.any);
                EXPECT_EQ(BitsOf(many.stats.closest.deviation), BitsOf(one.stats.closest.deviation));
                EXPECT_EQ(BitsOf(many.stats.closest.rl), BitsOf(one.stats.closest.rl));
                EXPECT_EQ(BitsOf(many.stats.closest.ru), BitsOf(one.stats.closest.ru));
                EXPECT_EQ(Differences(many.w, one.w), "");
            }
        }
    }
}

// The cases above do what they are there for: faults after lines, at the places named.
TEST(SearchJobs, TheFaultingJobsFaultMidWalk) {
    for (const SearchCase& search : SearchCases()) {
        const Outcome one = OneThread(search);
        const std::string name = search.name;
        if (name.rfind("checked fault", 0) == 0) {
            EXPECT_EQ(one.fault, Extended::kDivisionByZero) << name;
            ASSERT_FALSE(one.pairs.empty()) << name;
            const bool withinRow = search.w.RuMin == 1.0f;
            const std::pair<float, float> last = withinRow ? std::pair{7.5f, 1.3f} : std::pair{6.8f, 6.8f};
            EXPECT_EQ(one.pairs.back(), last) << name;
            EXPECT_EQ(one.w.Rl, 7.5f) << name;
        } else if (name == "E192 past the table's end") {
            EXPECT_EQ(one.fault, Extended::kOverflow);
            EXPECT_GT(one.pairs.size(), 1000u);
        } else if (name == "upper walk faults") {
            EXPECT_EQ(one.fault, Extended::kOverflow);
        } else {
            EXPECT_EQ(one.fault, "") << name;
        }
    }
}

// What take throws ends the search there: the threads stop, no chunk past those in flight is made.
TEST(SearchJobs, ATakeThatThrowsStopsTheThreads) {
    const SearchCase search{"", Inputs(1, 10e6f, 1, 10e6f, ESeries::Id::E24, 1e30f), Variable::Tap,
                            Walking(ESeries::Id::E24)};
    for (const unsigned threads : {2u, 8u}) {
        std::atomic<int> made{0};
        int taken = 0;
        struct Stop {};
        auto w = search.w;
        EXPECT_THROW(SearchJobs::Search(
                         w, search.variable, search.options, {threads, 1, 3},
                         [&](bool) {
                             ++made;
                             return std::make_unique<Discard>();
                         },
                         [&](SearchJobs::ChunkSink&) {
                             if (++taken == 4) throw Stop{};
                         }),
                     Stop);
        EXPECT_EQ(taken, 4);
        EXPECT_LE(made.load(), 4 + 3);
    }
}

}  // namespace
