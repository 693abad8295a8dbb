// SPDX-License-Identifier: MIT
// Engineering text of numbers: a fixed-point number from 1 to below 1000,
// right-aligned in a field, followed by an SI prefix letter or "e<exponent>"; the decimal
// separator is the caller's.
#pragma once

#include <cstddef>
#include <string>

#include "Extended.h"

namespace MyStrings {

std::string FloatToEng(int decimals, int width, bool prefixes, Extended::Real value, char separator = '.');

// Same text, appended to out (no allocation when out has room).
void AppendFloatToEng(std::string& out, int decimals, int width, bool prefixes, Extended::Real value,
                      char separator = '.');

// Room WriteFloatToEng needs beyond the field width.
inline constexpr std::size_t kTextRoom = 64;

// Same text, written at out; returns its end. out must have room for max(width, 0) +
// kTextRoom characters: the bytes past the end may be overwritten.
char* WriteFloatToEng(char* out, int decimals, int width, bool prefixes, Extended::Real value,
                      char separator = '.');

// The same text by the full route alone (the group's quotient rounded to extended, then to
// 18 digits, then at the decimals), without the shortcut WriteFloatToEng takes for two and
// three decimals away from a rounding half: the tests' measure of that shortcut.
char* WriteFloatToEngFull(char* out, int decimals, int width, bool prefixes, Extended::Real value,
                          char separator = '.');

}  // namespace MyStrings
