// SPDX-License-Identifier: MIT
// The divider search on E192 (the table walk vardin-cli uses) against the window's E24 default,
// both resistors 1 ohm to 10 Mohm, 10 mV, every listed line formatted into one text; and the
// E192 search against its bare decision loop; and one step of the E192 walk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Divider.h"
#include "SearchText.h"
#include "Series.h"

namespace {

void RunSearch(benchmark::State& state, const Divider::SearchOptions& options) {
    Divider::WorkingValues w = Defaults(0.01f);
    w.Tol = 0.005f;
    const std::size_t pairs = SearchIntoText(state, w, options);
    state.counters["ns_per_pair"] =
        benchmark::Counter(static_cast<double>(pairs) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The window's default: E24 by NextHigher, 168 x 168 pairs.
void BM_SearchE24Default(benchmark::State& state) { RunSearch(state, {}); }

// E192 by its member table: 1344 x 1344 pairs.
void BM_SearchE192(benchmark::State& state) {
    Divider::SearchOptions options;
    Divider::UseSeries(options, ESeries::Id::E192);
    RunSearch(state, options);
}

// The bare decision loop, the yardstick of the E192 search: the same 1344 x 1344 pairs from the
// member table, for each the tap voltage in plain long double stored to float, the deviation
// stored to float and its compare with MaxErr, the results kept live; no checks, no stepping,
// no text, no tolerances.
void BM_BareDecisionE192(benchmark::State& state) {
    std::vector<float> values;
    for (const float r : ESeries::Members(ESeries::Id::E192)) {
        if (r >= 1.0f && r < 10e6f) values.push_back(r);
    }
    const Divider::WorkingValues w = Defaults(0.01f);
    const long double uh = w.Uh, ul = w.Ul;
    const float target = w.Um;
    const float maxErr = w.MaxErr;
    std::size_t within = 0;
    for (auto _ : state) {
        within = 0;
        for (const float rlf : values) {
            const long double rl = rlf;
            for (const float ruf : values) {
                const float u = static_cast<float>(ul + ((uh - ul) / (ruf + rl)) * rl);
                const float deviation = static_cast<float>(static_cast<long double>(u) - target);
                within += std::fabs(deviation) <= maxErr ? 1 : 0;
                benchmark::DoNotOptimize(deviation);
            }
        }
        benchmark::DoNotOptimize(within);
    }
    const auto pairs = values.size() * values.size();
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["lines"] = static_cast<double>(within);
    state.counters["ns_per_pair"] =
        benchmark::Counter(static_cast<double>(pairs) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One step of an E192 walk, 1 ohm to 10 Mohm: NextMember (the decade's members) against a
// search of the whole member table.
void BM_StepE192(benchmark::State& state) {
    for (auto _ : state) {
        float v = 1.0f;
        for (int i = 0; i < 1344; ++i) v = ESeries::NextMember(ESeries::Id::E192, v);
        benchmark::DoNotOptimize(v);
    }
    state.counters["ns_per_step"] =
        benchmark::Counter(1344.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StepE192WholeTable(benchmark::State& state) {
    const std::vector<float>& m = ESeries::Members(ESeries::Id::E192);
    for (auto _ : state) {
        float v = 1.0f;
        for (int i = 0; i < 1344; ++i) v = *std::upper_bound(m.begin(), m.end(), v);
        benchmark::DoNotOptimize(v);
    }
    state.counters["ns_per_step"] =
        benchmark::Counter(1344.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_BareDecisionE192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchE24Default)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchE192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepE192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepE192WholeTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
