// SPDX-License-Identifier: MIT
// The divider search with the window's default inputs on E24, bare and in a circuit; and its time
// against the number of E192 values walked.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Divider.h"
#include "Resistor.h"
#include "SearchText.h"
#include "Series.h"

namespace {

void RunSearch(benchmark::State& state, float maxErr) {
    const std::size_t pairs = SearchIntoText(state, Defaults(maxErr));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pairs));
}

// Default error (10 mV): a few hundred lines.
void BM_SearchDefault(benchmark::State& state) { RunSearch(state, 0.01f); }
// 10 V: every one of the 28224 pairs is formatted and listed.
void BM_SearchAllLines(benchmark::State& state) { RunSearch(state, 10.0f); }
// The same walk with an error no pair meets: pairs and spreads evaluated, nothing formatted.
void BM_SearchNoLines(benchmark::State& state) { RunSearch(state, -1.0f); }

// The default search in a circuit: a 100 k load, 1 uA drawn at the tap, bounds on the total,
// the current and the power, 1 % voltage tolerance; beside BM_SearchDefault, the same walk.
Divider::SearchOptions InCircuit(bool worstCase) {
    Divider::SearchOptions options;
    Divider::Circuit& c = options.circuit;
    c.load = 100e3f;
    c.tapCurrent = 1e-6f;
    c.totalMin = 1e3f;
    c.totalMax = 5e6f;
    c.currentMin = 1e-6f;
    c.maxPower = 0.1f;
    c.voltageTol = 0.01f;
    c.worstCase = worstCase;
    return options;
}

void RunCircuitSearch(benchmark::State& state, float maxErr, bool worstCase) {
    const std::size_t pairs = SearchIntoText(state, Defaults(maxErr), InCircuit(worstCase));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pairs));
}

void BM_SearchCircuitDefault(benchmark::State& state) { RunCircuitSearch(state, 0.01f, false); }
void BM_SearchCircuitWorstCase(benchmark::State& state) { RunCircuitSearch(state, 0.05f, true); }
// Every pair within the error: the extremes and bounds of all 28224 worked out, every line formatted.
void BM_SearchCircuitAllLines(benchmark::State& state) { RunCircuitSearch(state, 10.0f, false); }

// n x n pairs from 1 ohm upward on E24, every line formatted: time per pair should stay flat.
void BM_SearchScale(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    float max = 1.0f;
    for (int i = 0; i < n; ++i) max = static_cast<float>(Resistor::NextHigher(2, max));
    std::string text;
    std::size_t pairs = 0;
    for (auto _ : state) {
        auto w = Defaults(1e30f);
        w.RuMax = w.RlMax = max;
        text.clear();
        pairs = Divider::Search(w, Divider::Variable::Tap, {}, [&](std::string_view line) {
            text.append(line);
            text += '\n';
        });
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["ns_per_pair"] =
        benchmark::Counter(static_cast<double>(pairs) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Both resistors over the first n E192 values from 1 ohm (the member table's walk, as vardin-cli
// --series E192), the default 10 mV on the tap branch (5 V, 1.275 V, 0 V), tolerance 0.5 %: few of
// the n x n pairs are listed, so the time shows how the search grows with the values walked
// (bench/search_scale_svg.py plots it). n = 1344 is 1 ohm to 10 Mohm.
void BM_SearchE192Scale(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    float max = 1.0f;
    for (int i = 0; i < n; ++i) max = ESeries::NextMember(ESeries::Id::E192, max);
    Divider::WorkingValues w = Defaults(0.01f);
    w.Tol = 0.005f;
    w.RuMax = w.RlMax = max;
    Divider::SearchOptions options;
    Divider::UseSeries(options, ESeries::Id::E192);
    SearchIntoText(state, w, options);
    state.counters["n"] = n;
}

// Bare evaluation, the yardstick of the search's cost: the default search's 168 x 168
// pairs from a table, the tap branch's formulas in plain long double (U, deviation, the
// two tolerance extremes, spread) stored to floats and kept live; no checks, no
// stepping, no text.
void BM_BareEvaluation(benchmark::State& state) {
    std::vector<float> values;
    for (float r = 1.0f; r < 10e6f; r = Resistor::StepUp(2, r)) values.push_back(r);
    const auto w = Defaults(10.0f);
    const long double uh = w.Uh, um = w.Um, ul = w.Ul, tol = w.Tol;
    const long double up = 1 + tol, down = 1 - tol;
    for (auto _ : state) {
        for (const float rlf : values) {
            for (const float ruf : values) {
                const long double ru = ruf, rl = rlf;
                const float u = static_cast<float>(ul + ((uh - ul) / (ru + rl)) * rl);
                const float deviation = static_cast<float>(static_cast<long double>(u) - um);
                const float a = static_cast<float>(ul + ((uh - ul) / (up * ru + down * rl)) * rl * down);
                const float b = static_cast<float>(ul + ((uh - ul) / (down * ru + up * rl)) * rl * up);
                const float spread = static_cast<float>(std::fabs(static_cast<long double>(b) - a));
                benchmark::DoNotOptimize(u);
                benchmark::DoNotOptimize(deviation);
                benchmark::DoNotOptimize(spread);
            }
        }
    }
    const auto pairs = values.size() * values.size();
    state.counters["pairs"] = static_cast<double>(pairs);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pairs));
}

}  // namespace

BENCHMARK(BM_BareEvaluation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchScale)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Arg(720)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchE192Scale)
    ->Arg(168)
    ->Arg(336)
    ->Arg(672)
    ->Arg(1344)
    ->Arg(2688)
    ->Arg(4224)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCircuitDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCircuitWorstCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAllLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCircuitAllLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNoLines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
