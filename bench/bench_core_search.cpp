// SPDX-License-Identifier: MIT
// The divider search with the window's default inputs on E24.
#include <benchmark/benchmark.h>

#include <string>

#include "Divider.h"
#include "Resistor.h"

namespace {

Divider::WorkingValues Defaults(float maxErr) {
    Divider::WorkingValues w;
    w.Uh = 5.0f;
    w.Um = 1.275f;
    w.Ul = 0.0f;
    w.RlMin = w.RuMin = 1.0f;
    w.RlMax = w.RuMax = 10e6f;
    w.MaxErr = maxErr;
    return w;
}

void RunSearch(benchmark::State& state, float maxErr) {
    std::string text;
    std::size_t lines = 0;
    std::size_t pairs = 0;
    for (auto _ : state) {
        auto w = Defaults(maxErr);
        text.clear();
        lines = 0;
        pairs = Divider::Search(w, Divider::Variable::Middle, {}, [&](std::string_view line) {
            text.append(line);
            text += '\n';
            ++lines;
        });
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["lines"] = static_cast<double>(lines);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pairs));
}

// Default error (10 mV): a few hundred lines.
void BM_SearchDefault(benchmark::State& state) { RunSearch(state, 0.01f); }
// 10 V: every one of the 28224 pairs is formatted and listed.
void BM_SearchAllLines(benchmark::State& state) { RunSearch(state, 10.0f); }
// The same walk with an error no pair meets: pairs and spreads evaluated, nothing formatted.
void BM_SearchNoLines(benchmark::State& state) { RunSearch(state, -1.0f); }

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
        pairs = Divider::Search(w, Divider::Variable::Middle, {}, [&](std::string_view line) {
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

}  // namespace

BENCHMARK(BM_SearchScale)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Arg(720)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAllLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNoLines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
