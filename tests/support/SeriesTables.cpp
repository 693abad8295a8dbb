// SPDX-License-Identifier: MIT
#include "SeriesTables.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace SeriesTables {

// Builds reference values by parsing decimal text, so no multiplication adds a rounding error:
// code 47 with exp 2 parses "47e2" and gives 4700. An index other than 0 or 1 selects E24.
const std::vector<int>& Codes(int series) {
    static const std::vector<int> e6 = {10, 15, 22, 33, 47, 68};
    static const std::vector<int> e12 = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
    static const std::vector<int> e24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                         33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
    return series == 0 ? e6 : series == 1 ? e12 : e24;
}

float DecimalFloat(int code, int exp) {
    const std::string text = std::to_string(code) + "e" + std::to_string(exp);
    return std::strtof(text.c_str(), nullptr);
}

std::vector<float> Members(int series, int lo, int hi) {
    std::vector<float> out;
    for (int exp = lo; exp <= hi; ++exp)
        for (int code : Codes(series)) out.push_back(DecimalFloat(code, exp));
    // unique drops only neighbours, which is enough because the values ascend: 91 is followed by
    // 100.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace SeriesTables
