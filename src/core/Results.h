// SPDX-License-Identifier: MIT
// The figures of a listed pair in CSV lines for spreadsheets, JSON objects for scripts.
//
// Every number is the shortest text that reads back to the same value
// (std::to_chars): floats for the working values, doubles for the figures
// derived from them; total_ohm is the exact decimal sum of the two resistors'
// texts (1.6 and 4.7 give 6.3). voltage is the solved voltage of the pair, voltage_min/max
// the smaller and the larger of the two tolerance extremes its spread comes
// from; current = (top - bottom) / (Ru + Rl) with the solved voltage in place
// (positive when the top is above the bottom), power = current^2 * R.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "Divider.h"

namespace Results {

struct Figures {
    float lowerOhm;
    float upperOhm;
    double totalOhm;  // the extended sum Rl + Ru
    float deviationV;
    float voltageV;
    float spreadV;
    float voltageMinV;
    float voltageMaxV;
    double currentA;
    double upperPowerW;
    double lowerPowerW;
};

inline constexpr std::array<const char*, 11> kColumns{
    "lower_ohm",     "upper_ohm",     "total_ohm", "deviation_v",   "voltage_v",     "spread_v",
    "voltage_min_v", "voltage_max_v", "current_a", "upper_power_w", "lower_power_w",
};

// The voltages come from w (the search's inputs), the solved one from the pair. In a loaded circuit
// (a load or a tap current) the current is the upper resistor's, (top - tap) / Ru, and each power
// is its own resistor's: the lower one carries (tap - bottom) / Rl.
Figures MakeFigures(const Divider::WorkingValues& w, Divider::Variable variable,
                    const Divider::PairValues& pair, const Divider::Circuit& circuit = {});

// The numbers in column order, each as its shortest text (decimal: the separator).
std::array<std::string, 11> Texts(const Figures& figures, char decimal = '.');

// "lower_ohm,upper_ohm,...\n" with field between the names.
void AppendCsvHeader(std::string& out, char field = ',');
void AppendCsvFigures(std::string& out, const Figures& figures, char field = ',', char decimal = '.');

// {"lower_ohm": 1600, "upper_ohm": 4700, ...}: the texts under the column names, a number JSON
// cannot hold (infinity, NaN) as null.
void AppendJsonFigures(std::string& out, const Figures& figures);

// A JSON string literal of text: quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view text);

// A shortest text as a JSON number: infinities and NaN as null.
std::string JsonNumber(const std::string& shortest);

// The exact decimal sum of two numbers' texts ("1.6", "4.7" give "6.3"), as short as Shortest
// writes it; empty when either is not a finite number's text.
std::string DecimalSum(std::string_view a, std::string_view b);

// Shortest round-trip texts ("4700", "0.1", "1e+07", "-0.00516").
std::string Shortest(float value);
std::string Shortest(double value);

}  // namespace Results
