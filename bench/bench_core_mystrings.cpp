// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "MyStrings.h"

namespace {

// Length of each value pool and also the modulus of each loop's index, so the two must stay equal:
// after 4095 the index returns to 0 and never runs past a pool's end.
constexpr std::size_t kValues = 4096;

// Values as the result lines hold them: single-precision resistances, voltages and
// deviations of either sign.
std::vector<long double> MakeValues(double lowExp, double highExp, bool signs) {
    // The fixed seed makes a pool come out the same on every run with the same standard library,
    // so timings can be compared between runs.
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> exponent(lowExp, highExp);
    std::vector<long double> values(kValues);
    for (long double& v : values) {
        // Drawing the exponent evenly spreads the values over the decades instead of crowding them
        // near the top: 3.5 gives about 3162. The cast rounds to float before widening, so the
        // formatter sees a float's digits in a long double.
        v = static_cast<float>(std::pow(10.0, exponent(rng)));
        // With signs off the short circuit draws nothing from rng, so Voltages and Deviations,
        // though given the same seed and range, part after the first magnitude.
        if (signs && (rng() & 1) != 0) v = -v;
    }
    return values;
}

const std::vector<long double>& Resistances() {
    // Built once, on the first call. The benchmarks fetch their pool before the timed loop, so
    // building it isn't measured.
    static const auto values = MakeValues(0, 7, false);
    return values;
}
const std::vector<long double>& Voltages() {
    static const auto values = MakeValues(-6, 1, false);
    return values;
}
const std::vector<long double>& Deviations() {
    static const auto values = MakeValues(-6, 1, true);
    return values;
}

void Run(benchmark::State& state, int decimals, int width, const std::vector<long double>& values) {
    std::string out;
    // Reserved outside the loop, and clear() keeps the capacity, so text that fits is appended
    // without an allocation being timed.
    out.reserve(64);
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        MyStrings::AppendFloatToEng(out, decimals, width, true, values[i]);
        benchmark::DoNotOptimize(out.data());
        i = (i + 1) % kValues;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The same into a character buffer, as the search writes its lines: by WriteFloatToEng, or by
// the full route alone (WriteFloatToEngFull: the text the shortcut leaves to it).
template <auto kWrite = &MyStrings::WriteFloatToEng>
void RunWrite(benchmark::State& state, int decimals, int width, const std::vector<long double>& values) {
    // The writer gets only a pointer and no length, so the buffer must already hold the requested
    // width plus the extra room.
    std::vector<char> buffer(static_cast<std::size_t>(width) + MyStrings::kTextRoom);
    char* out = buffer.data();
    std::size_t i = 0;
    for (auto _ : state) {
        char* end = kWrite(out, decimals, width, true, values[i], '.');
        benchmark::DoNotOptimize(end);
        // Keeping end alive doesn't by itself keep the characters; the clobber makes the compiler
        // treat memory as read, so the writes into the buffer can't be dropped.
        benchmark::ClobberMemory();
        i = (i + 1) % kValues;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
constexpr auto kFull = &MyStrings::WriteFloatToEngFull;

// The five call forms of the result lines and the Tune page.
void BM_Resistor_2_7(benchmark::State& state) { Run(state, 2, 7, Resistances()); }
// The numbers in a name are the decimals and the width passed: 3_8 is 3 decimals in width 8.
void BM_SumOrLadder_3_8(benchmark::State& state) { Run(state, 3, 8, Resistances()); }
void BM_Voltage_3_8(benchmark::State& state) { Run(state, 3, 8, Voltages()); }
void BM_Deviation_2_9(benchmark::State& state) { Run(state, 2, 9, Deviations()); }
// Differs from BM_Resistor_2_7 only in its pool, which shows the effect of magnitude at the same
// format.
void BM_Spread_2_7(benchmark::State& state) { Run(state, 2, 7, Voltages()); }
void BM_Write_Resistor_2_7(benchmark::State& state) { RunWrite(state, 2, 7, Resistances()); }
void BM_Write_Sum_3_8(benchmark::State& state) { RunWrite(state, 3, 8, Resistances()); }
void BM_Write_Voltage_3_8(benchmark::State& state) { RunWrite(state, 3, 8, Voltages()); }
void BM_Write_Deviation_2_9(benchmark::State& state) { RunWrite(state, 2, 9, Deviations()); }
void BM_Write_Spread_2_7(benchmark::State& state) { RunWrite(state, 2, 7, Voltages()); }
void BM_WriteFull_Resistor_2_7(benchmark::State& state) { RunWrite<kFull>(state, 2, 7, Resistances()); }
void BM_WriteFull_Voltage_3_8(benchmark::State& state) { RunWrite<kFull>(state, 3, 8, Voltages()); }
void BM_WriteFull_Deviation_6_14(benchmark::State& state) { RunWrite<kFull>(state, 6, 14, Deviations()); }
void BM_WriteFull_Resistor_18_30(benchmark::State& state) { RunWrite<kFull>(state, 18, 30, Resistances()); }

// A whole result line: six numbers appended to one buffer.
void BM_ResultLine(benchmark::State& state) {
    const auto& r = Resistances();
    const auto& u = Voltages();
    const auto& d = Deviations();
    std::string out;
    // The six widths requested below add up to 46.
    out.reserve(128);
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        MyStrings::AppendFloatToEng(out, 2, 7, true, r[i]);
        // The offsets give the line different resistances, and each wraps by itself: at i = 4095
        // this reads element 0 and the next line element 1.
        MyStrings::AppendFloatToEng(out, 2, 7, true, r[(i + 1) % kValues]);
        MyStrings::AppendFloatToEng(out, 3, 8, true, r[(i + 2) % kValues]);
        MyStrings::AppendFloatToEng(out, 2, 9, true, d[i]);
        MyStrings::AppendFloatToEng(out, 3, 8, true, u[i]);
        MyStrings::AppendFloatToEng(out, 2, 7, true, u[(i + 1) % kValues]);
        benchmark::DoNotOptimize(out.data());
        i = (i + 1) % kValues;
    }
    // Counts numbers, not lines, so the rate compares with the single-number benchmarks.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 6);
}

void BM_FloatToEng_Returning(benchmark::State& state) {
    const auto& r = Resistances();
    std::size_t i = 0;
    for (auto _ : state) {
        // A new string is made and destroyed in each iteration, and that cost is part of the time;
        // BM_Resistor_2_7 formats the same values into a reused one.
        std::string s = MyStrings::FloatToEng(2, 7, true, r[i]);
        benchmark::DoNotOptimize(s.data());
        i = (i + 1) % kValues;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

BENCHMARK(BM_Resistor_2_7);
BENCHMARK(BM_SumOrLadder_3_8);
BENCHMARK(BM_Voltage_3_8);
BENCHMARK(BM_Deviation_2_9);
BENCHMARK(BM_Spread_2_7);
BENCHMARK(BM_Write_Resistor_2_7);
BENCHMARK(BM_Write_Sum_3_8);
BENCHMARK(BM_Write_Voltage_3_8);
BENCHMARK(BM_Write_Deviation_2_9);
BENCHMARK(BM_Write_Spread_2_7);
BENCHMARK(BM_WriteFull_Resistor_2_7);
BENCHMARK(BM_WriteFull_Voltage_3_8);
BENCHMARK(BM_WriteFull_Deviation_6_14);
BENCHMARK(BM_WriteFull_Resistor_18_30);
BENCHMARK(BM_ResultLine);
BENCHMARK(BM_FloatToEng_Returning);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
