// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "Extended.h"
#include "Quantity.h"

namespace {

// Converts the whole decimal in one rounding, so the tests can demand exact equality: 2.2m must
// equal 0.0022 itself, not a rounded 2.2 times a rounded 0.001.
Extended::Real Exact(const char* text) { return std::strtold(text, nullptr); }

// A letter may follow the number or stand in for its point, and digits missing before it count as
// zero: k5 is 0.5 thousand, 500. Both Unicode characters for micro are accepted.
TEST(Quantity, PrefixesAndRkmCodes) {
    const struct {
        const char* text;
        const char* value;  // the decimal it must be nearest to
    } cases[] = {
        {"1.275", "1.275"}, {" 5 ", "5"},        {"-2.5e-3", "-2.5e-3"}, {".5", "0.5"},    {"5.", "5"},
        {"4.7k", "4700"},   {"4.7K", "4700"},    {"10M", "1e7"},         {"1G", "1e9"},    {"2.2m", "0.0022"},
        {"3u", "3e-6"},     {"3\u00b5", "3e-6"}, {"3\u03bc", "3e-6"},    {"15n", "15e-9"}, {"47p", "47e-12"},
        {"4k7", "4700"},    {"4R7", "4.7"},      {"R47", "0.47"},        {"2M2", "2.2e6"}, {"1m5", "0.0015"},
        {"4k", "4000"},     {"0R1", "0.1"},      {"-1k5", "-1500"},      {"k5", "500"},    {"8n2", "8.2e-9"},
        {"1.1e1", "11"},    {"5.k", "5000"},     {"10e6", "1e7"},
    };
    for (const auto& c : cases) {
        Extended::Real v = 0;
        EXPECT_TRUE(Quantity::TryParse(c.text, v)) << c.text;
        EXPECT_EQ(v, Exact(c.value)) << c.text;
    }
}

// A letter and an exponent exclude each other, a second letter or an inner blank is refused, and
// so are nan, inf and 0x10, which strtold alone would take.
TEST(Quantity, RejectsWhatTheGrammarDoesNot) {
    const char* bad[] = {
        "1,275", "",     "k",      "R",     "4k7e3", "4.7e3k", "4.7k3", "4k.7", "1 k",
        "4kk",   "4k7M", "e3",     "1e",    "1e3.5", "nan",    "inf",   "0x10", "4r7",
        "4 R7",  "--1",  "1E5000", "4.7kΩ", "1.2.3", "4R7R",   "5 5",
    };
    for (const char* text : bad) {
        Extended::Real v = 0;
        EXPECT_FALSE(Quantity::TryParse(text, v)) << text;
    }
}

}  // namespace
