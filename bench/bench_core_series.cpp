// SPDX-License-Identifier: MIT
// The divider search on E192 (the table walk vardin-cli uses) against the window's E24 default,
// both resistors 1 ohm to 10 Mohm, 10 mV, every listed line formatted into one text.
#include <benchmark/benchmark.h>

#include <string>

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
    Divider::WalkSeries(options, ESeries::Id::E192);
    RunSearch(state, options);
}

}  // namespace

BENCHMARK(BM_SearchE24Default)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchE192)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
