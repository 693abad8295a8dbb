// SPDX-License-Identifier: MIT
// One value from three parts over E96 from 1 ohm to 1 Mohm (577 values), error 0.1 %: the
// search over the sorted values against the walk over every combination, target by target.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "Combine.h"

namespace {

constexpr float kTargets[] = {4.99e3f, 1.37e3f, 9e3f, 123.4f, 777e3f};

Combine::Request E96Triples(float target) {
    Combine::Request r;
    r.target = target;
    r.values = Combine::SeriesValues(ESeries::Id::E96, 1, 1e6f);
    r.parts = 3;
    r.error = 0.001f;
    return r;
}

void Run(benchmark::State& state, Combine::Result (*search)(const Combine::Request&)) {
    const Combine::Request r = E96Triples(kTargets[state.range(0)]);
    std::size_t listed = 0;
    for (auto _ : state) {
        const Combine::Result result = search(r);
        listed = result.combinations.size();
        benchmark::DoNotOptimize(result.closest);
    }
    state.counters["target"] = r.target;
    state.counters["values"] = static_cast<double>(r.values.size());
    state.counters["listed"] = static_cast<double>(listed);
}

// The output-sensitive search.
void BM_Search(benchmark::State& state) { Run(state, Combine::Search); }
// The reference: every combination evaluated (seconds: one iteration).
void BM_SearchEvery(benchmark::State& state) { Run(state, Combine::SearchEvery); }

}  // namespace

BENCHMARK(BM_Search)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEvery)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
