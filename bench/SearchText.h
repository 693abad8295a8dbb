// SPDX-License-Identifier: MIT
// The search benchmarks' inputs, and a search from them once per iteration, every listed line
// appended to one text as the window collects them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "Divider.h"

// The window's default search inputs (Divider::DefaultSearchInputs) with maxErr.
inline Divider::WorkingValues Defaults(float maxErr) {
    Divider::WorkingValues w = Divider::DefaultSearchInputs();
    w.MaxErr = maxErr;
    return w;
}

// Returns the pairs evaluated by one search.
inline std::size_t SearchIntoText(benchmark::State& state, const Divider::WorkingValues& inputs,
                                  const Divider::SearchOptions& options = {}) {
    std::string text;
    std::size_t lines = 0;
    std::size_t pairs = 0;
    for (auto _ : state) {
        Divider::WorkingValues w = inputs;
        text.clear();
        lines = 0;
        pairs = Divider::Search(w, Divider::Variable::Tap, options, [&](std::string_view line) {
            text.append(line);
            text += '\n';
            ++lines;
        });
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["lines"] = static_cast<double>(lines);
    return pairs;
}
