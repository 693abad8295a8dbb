// SPDX-License-Identifier: MIT
// Reading the options' texts: numbers, series, choices and value lists, each fault a
// UsageError naming the option.
#pragma once

#include <initializer_list>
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

// A number as typed ("4k7", "10M", "1.5e3").
Extended::Real ReadNumber(const std::string& option, const std::string& text);

// A number within the single-precision range.
float ReadReal(const std::string& option, const std::string& text);

// A number above 0 as well: what it is names it in the message.
float ReadPositive(const std::string& option, const std::string& text,
                   const char* what = "a resistor value or bound");

// "1%" or "0.01", from 0 up to but not including 100 %.
float ReadTolerance(const std::string& text);

// "E6" ... "E192".
ESeries::Id ReadSeries(const std::string& text);

// The index of text among choices.
int ReadChoice(const std::string& option, const std::string& text,
               std::initializer_list<const char*> choices);

// A count from 1; what names the things counted in the message.
std::size_t ReadCount(const std::string& option, const std::string& text, const char* what = "pairs");

// --values FILE ("-": standard input): one value a line, '#' comments and blank lines
// ignored, a leading UTF-8 byte order mark skipped; sorted, distinct, at least one.
std::vector<float> ReadValues(const std::string& path);

}  // namespace Cli
