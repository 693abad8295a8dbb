// SPDX-License-Identifier: MIT
// The engineering text from the exact decimal expansion of the group's quotient, worked out
// with big integers and rounded on its digit string (FloatToEngReference.cpp): the reference
// the product's text must match byte for byte.
#pragma once

#include <string>

namespace FloatToEngReference {

std::string FloatToEng(int decimals, int width, bool prefixes, long double value, char separator = '.');
void AppendFloatToEng(std::string& out, int decimals, int width, bool prefixes, long double value,
                      char separator = '.');

}  // namespace FloatToEngReference
