// SPDX-License-Identifier: MIT
// Reading the options' texts: numbers, series, choices and value lists, each fault a
// UsageError naming the option.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Extended.h"
#include "Series.h"

namespace Cli {

// text for a message, control bytes escaped (\x00), cut with an ellipsis after limit bytes.
std::string Escaped(std::string_view text, std::size_t limit);

// text in single quotes for a message: control bytes escaped (\x00), a long text shortened
// with an ellipsis.
std::string Shown(std::string_view text);

// A number as typed ("4k7", "10M", "1.5e3"), spaces around it and a '+' before it allowed.
Extended::Real ReadNumber(const std::string& option, const std::string& text);

// A number within the single-precision range: not above 3.4e38, and not 0 unless typed as 0.
float ReadReal(const std::string& option, const std::string& text);

// A number above 0 as well: what it is names it in the message.
float ReadPositive(const std::string& option, const std::string& text,
                   const char* what = "a resistor value or bound");

// "1%" or "0.01", from 0 up to but not including 100 % once in single precision.
float ReadTolerance(const std::string& option, const std::string& text);

// "E6" ... "E192".
ESeries::Id ReadSeries(const std::string& text);

// The series' names from ESeries::kAll, the last after last: "E6, E12, E24, E48, E96 or E192".
std::string SeriesNames(std::string_view last);

// The names with separator between them, last before the last one: "a, b or c".
std::string Joined(const std::vector<std::string_view>& names, std::string_view separator,
                   std::string_view last);

// A value of a choice option and the name that selects it.
template <typename T>
struct Choice {
    const char* name;
    T value;
};

// The names, in the table's order.
template <typename T, std::size_t N>
std::vector<std::string_view> NamesOf(const Choice<T> (&choices)[N]) {
    std::vector<std::string_view> names;
    names.reserve(N);
    for (const Choice<T>& c : choices) names.emplace_back(c.name);
    return names;
}

// Whether no two choices share a name or a value.
template <typename T, std::size_t N>
constexpr bool Distinct(const Choice<T> (&choices)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (std::string_view(choices[i].name) == choices[j].name || choices[i].value == choices[j].value)
                return false;
        }
    }
    return true;
}

// The names as --help shows an option's value: "top|tap|bottom".
template <typename T, std::size_t N>
std::string TypeName(const Choice<T> (&choices)[N]) {
    return Joined(NamesOf(choices), "|", "|");
}

[[noreturn]] void NotAChoice(const std::string& option, const std::string& text,
                             const std::vector<std::string_view>& names);

// The choice that text names; else a UsageError that lists the names.
template <typename T, std::size_t N>
const Choice<T>& ReadChoice(const std::string& option, const std::string& text,
                            const Choice<T> (&choices)[N]) {
    for (const Choice<T>& c : choices) {
        if (text == c.name) return c;
    }
    NotAChoice(option, text, NamesOf(choices));
}

// text's "MIN:MAX", split at colon, into min and max: each above 0 (what names them in the message),
// the minimum not above the maximum. Where open, one side may be left empty ("20k:", ":200k"): its
// bound stays as it is.
void ReadRange(const std::string& option, const std::string& text, std::size_t colon, const char* what,
               float& min, float& max, bool open = false);

// A count from 1 in digits (spaces around it and a '+' before it allowed, as for a number);
// what names the things counted in the message.
std::size_t ReadCount(const std::string& option, const std::string& text, const char* what = "pairs");

// The tap between the top and the bottom, in either order: else a UsageError naming the first
// of --tap, --top and --bottom given. Texts not given show the value used.
void CheckVoltages(const std::optional<std::string>& top, const std::optional<std::string>& tap,
                   const std::optional<std::string>& bottom, float uh, float um, float ul);

// --values FILE ("-": standard input): one value a line, '#' comments and blank lines
// ignored, a leading UTF-8 byte order mark skipped (one of UTF-16 or UTF-32 refused); sorted,
// distinct, at least one. A standard input that was closed cannot be read.
std::vector<float> ReadValues(const std::string& path);

}  // namespace Cli
