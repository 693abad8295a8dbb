// SPDX-License-Identifier: MIT
// The engineering text computed the straightforward way (log10l bands, one x87 division by
// the group scale, digits one at a time): the reference the fast text must match byte for
// byte.
#pragma once

#include <string>

namespace FloatToEngReference {

std::string FloatToEng(int decimals, int width, bool prefixes, long double value);
void AppendFloatToEng(std::string& out, int decimals, int width, bool prefixes, long double value);

}  // namespace FloatToEngReference
