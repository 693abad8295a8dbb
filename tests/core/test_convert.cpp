// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Convert.h"
#include "Extended.h"

namespace {

// Checks conversion between text and numbers in both directions. Texts go through the reporting
// parser, which returns a flag, and the throwing one, whose message is compared; numbers go
// through the formatter and, for floats, back again. The decimal separator is shared state: tests
// that name a separator install it with a guard, while the others parse with whatever is in force
// and need the point.
struct ParseCase {
    const char* text;
    bool ok;
    Extended::Real value;
};

// The extended denormal nearest 1e-4940 (27433340514 * 2^-16445), beyond the range of a
// double-double long double.
const Extended::Real kE4940 = Extended::Ldexp(Extended::Real(27433340514.0L), -16445);

// '.' unless the caller gives another separator.
TEST(StrToFloat, GrammarWithPoint) {
    const ParseCase cases[] = {
        {"5.000", true, 5.0L}, {"1.275", true, 1.275L},   {"  1e3  ", true, 1000.0L}, {"10e6", true, 1e7L},
        {"-2.5", true, -2.5L}, {"+2.5", true, 2.5L},      {".5", true, 0.5L},         {"5.", true, 5.0L},
        {"1e+5", true, 1e5L},  {"1E-3", true, 1e-3L},     {"5e-3", true, 5e-3L},      {"0", true, 0.0L},
        {"007", true, 7.0L},   {"-1e-5000", true, -0.0L}, {"1e-4940", true, kE4940},  {"", false, 0},
        {"   ", false, 0},     {".", false, 0},           {"1e", false, 0},           {"1e+", false, 0},
        {"e5", false, 0},      {"1,5", false, 0},         {"1.5.2", false, 0},        {"1..5", false, 0},
        {"nan", false, 0},     {"inf", false, 0},         {"-inf", false, 0},         {"0x10", false, 0},
        {"0x1p3", false, 0},   {"1e5000", false, 0},      {"-1e5000", false, 0},      {"+-1", false, 0},
        {"1 2", false, 0},     {"\t1", false, 0},         {"1f", false, 0},           {"--1", false, 0},
        {"1e5.5", false, 0},   {"\xc2\xb5", false, 0},
    };
    for (const auto& c : cases) {
        Extended::Real v = 12345.0L;
        EXPECT_EQ(Convert::TryStrToFloat(c.text, v), c.ok) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(v, c.value) << "'" << c.text << "'";
        }
    }
}

TEST(StrToFloat, NearestExtendedValue) {
    Extended::Real v = 0;
    ASSERT_TRUE(Convert::TryStrToFloat("0.1", v));
    EXPECT_EQ(v, 0.1L);  // the compiler's literal is the nearest long double too
    // The largest finite extended value cut to 21 digits: it must round to a finite value, not
    // count as overflow.
    ASSERT_TRUE(Convert::TryStrToFloat("1.18973149535723176502e+4932", v));
    EXPECT_TRUE(Extended::IsFinite(v));
}

TEST(StrToFloat, CommaSeparator) {
    Extended::Real v = 0;
    EXPECT_TRUE(Convert::TryStrToFloat("1,5", v, ','));
    EXPECT_EQ(v, 1.5L);
    EXPECT_TRUE(Convert::TryStrToFloat(" -,25e2 ", v, ','));
    EXPECT_EQ(v, -25.0L);
    EXPECT_FALSE(Convert::TryStrToFloat("1.5", v, ','));
    EXPECT_FALSE(Convert::TryStrToFloat("5.000", v, ','));
    EXPECT_FALSE(Convert::TryStrToFloat("1,5,0", v, ','));
    EXPECT_EQ(Convert::StrToFloat("1,275", ','), Convert::StrToFloat("1.275"));
    EXPECT_THROW(Convert::StrToFloat("1.275", ','), Extended::Fault);
}

TEST(StrToFloat, MalformedMessageQuotesTheText) {
    for (const char* text : {"", "abc", "1,5", " x "}) {
        try {
            Convert::StrToFloat(text);
            FAIL() << text;
        } catch (const Extended::Fault& e) {
            // The message quotes the text untrimmed, so " x " keeps both spaces.
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

TEST(FloatToStr, FifteenSignificantDigits) {
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {1000.0L, "1000"},
        {4.7f, "4.69999980926514"},
        {4700.0f, "4700"},
        {10e6f, "10000000"},
        {0.0L, "0"},
        {-0.0L, "0"},
        {-2.5L, "-2.5"},
        {0.5L, "0.5"},
        {1e-5L, "0.00001"},
        {1.5e-5L, "0.000015"},
        {9.99999e-6L, "9.99999E-6"},
        {1e-7L, "1E-7"},
        {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"},
        {1.5e20L, "1.5E20"},
        {3.4028234663852886e38L, "3.40282346638529E38"},
        {0.1f, "0.100000001490116"},
        {999999999999999.9L, "1E15"},
        {1.4e-45f, "1.40129846432482E-45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Convert::FloatToStr(c.value), c.text) << static_cast<double>(c.value);
}

// Fixed notation above and below 1 and the scientific one each write the given separator.
TEST(FloatToStr, UsesTheSeparatorAndRoundTripsFloats) {
    for (const auto& [value, text] : {std::pair{2.5L, "2,5"}, {-1.5e-5L, "-0,000015"}, {1.5e20L, "1,5E20"}})
        EXPECT_EQ(Convert::FloatToStr(value, ','), text);
    for (float f : {4.7f, 0.001f, 1.275f, 3.3e-12f, 6.8e20f, 1e-40f}) {
        EXPECT_EQ(static_cast<float>(Convert::StrToFloat(Convert::FloatToStr(f, ','), ',')), f) << f;
    }
}

}  // namespace
