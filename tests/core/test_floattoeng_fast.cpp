// SPDX-License-Identifier: MIT
// The engineering text against the straightforward reference (FloatToEngReference), byte for
// byte: random floats, random doubles (any exponent: the groups outside the cached
// range) and decimal ties at each of the text's roundings.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "FloatToEngReference.h"
#include "MyStrings.h"
#include "Sanitized.h"

namespace {

struct Form {
    int decimals;
    int width;
};
// The search's and the Tune page's forms, and a few others.
constexpr Form kForms[] = {{2, 7}, {3, 8}, {2, 9}, {0, 5}, {1, 6}, {4, 12}, {17, 3}, {18, 30}};

class Comparison {
public:
    // Compares value in one form picked by i; stops reporting after ten failures.
    void Check(long double value, unsigned i) {
        const Form f = i % 4 != 3 ? kForms[i % 3] : kForms[(i / 4) % (sizeof kForms / sizeof kForms[0])];
        const bool prefixes = (i / 7) % 5 != 0;
        text_.clear();
        MyStrings::AppendFloatToEng(text_, f.decimals, f.width, prefixes, value);
        expected_.clear();
        FloatToEngReference::AppendFloatToEng(expected_, f.decimals, f.width, prefixes, value);
        if (text_ != expected_ && ++failures_ <= 10) {
            char shown[64];
            std::snprintf(shown, sizeof shown, "%.21Lg", value);
            ADD_FAILURE() << shown << " (" << f.decimals << ", " << f.width << ", " << prefixes << "): \""
                          << text_ << "\", expected \"" << expected_ << "\"";
        }
        ++count_;
    }
    int failures() const { return failures_; }
    long count() const { return count_; }

private:
    std::string text_;
    std::string expected_;
    int failures_ = 0;
    long count_ = 0;
};

const long kValues = TestSupport::ShortSweeps() ? 1000000 : 10000000;

TEST(FloatToEngFast, MatchesTheExactExpansionOnRandomFloatsAndDoubles) {
    std::mt19937_64 rng(2026);
    Comparison c;
    for (long i = 0; i < kValues * 4 / 10 && c.failures() == 0; ++i) {
        const auto bits = static_cast<std::uint32_t>(rng());
        float f;
        std::memcpy(&f, &bits, 4);
        c.Check(f, static_cast<unsigned>(i));
    }
    for (long i = 0; i < kValues * 4 / 10 && c.failures() == 0; ++i) {
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, 8);
        c.Check(d, static_cast<unsigned>(i));
    }
    EXPECT_EQ(c.failures(), 0);
}

// Decimal ties at the decimals of the call forms ("1.125" with two decimals: the 18-digit
// string ends in 5 and rounds half up), a few ulps either side, in every group.
TEST(FloatToEngFast, MatchesTheExactExpansionAtDecimalTies) {
    std::mt19937_64 rng(7);
    Comparison c;
    char text[64];
    for (long i = 0; i < kValues * 2 / 10 && c.failures() == 0; ++i) {
        const int decimals = 2 + static_cast<int>(rng() % 2);
        const int whole = static_cast<int>(rng() % 1000);
        const unsigned long fraction = rng() % (decimals == 2 ? 100 : 1000);
        const int group = 3 * (static_cast<int>(rng() % 13) - 7);
        std::snprintf(text, sizeof text, "%d.%0*lu5e%d", whole, decimals, fraction, group);
        long double v = std::strtold(text, nullptr);
        for (int ulps = static_cast<int>(rng() % 5) - 2; ulps != 0; ulps += ulps < 0 ? 1 : -1)
            v = std::nextafter(v, ulps < 0 ? 0.0L : LDBL_MAX);
        // Forms (2, 7), (3, 8) and (2, 9) by the tie's decimals, either sign.
        c.Check((rng() & 1) != 0 ? -v : v, decimals == 3 ? 1u : (rng() & 1) != 0 ? 0u : 2u);
    }
    EXPECT_EQ(c.failures(), 0);
}

// Ties of the 18-digit rounding: n = odd / 2^(19 - digits) is exact with 18 significant
// digits and a 5 after them; times 10^g it stays exact for g up to 15.
TEST(FloatToEngFast, MatchesTheExactExpansionAt18DigitTies) {
    std::mt19937_64 rng(18);
    Comparison c;
    for (int i = 0; i < 200000 && c.failures() == 0; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 3);
        const int bits = 19 - digits;
        const auto odd = static_cast<long double>((rng() % (1ULL << (bits + 3 * digits))) | 1);
        const long double n = std::ldexp(odd, -bits);
        if (n < 1 || n >= 1000) continue;
        const int g = 3 * static_cast<int>(rng() % 6);
        c.Check(n * std::pow(10.0L, g), i % 2 == 0 ? 4u * 1 + 3 : 4u * 7 + 3);  // decimals 17 or 18
    }
    EXPECT_GT(c.count(), 50000);
    EXPECT_EQ(c.failures(), 0);
}

// Values whose quotient by the group's scale lies next to a midpoint between two
// extended values: the division's rounding decides the digits there.
TEST(FloatToEngFast, MatchesTheExactExpansionNearDivisionTies) {
    std::mt19937_64 rng(64);
    Comparison c;
    for (int i = 0; i < 400000 && c.failures() == 0; ++i) {
        const int g = 3 * (static_cast<int>(rng() % 13) - 7);
        const long double scale =
            std::exp(static_cast<long double>(g) * 2.302585092994045684017991454684364208L);
        // A midpoint: 65 significant bits ending in 1, between 1 and 1000.
        const std::uint64_t top = rng() | (1ULL << 63);
        const long double mid =
            std::ldexp(static_cast<long double>(top), -63 + static_cast<int>(rng() % 10)) +
            std::ldexp(1.0L, -64 + static_cast<int>(rng() % 10));
        long double v = mid * scale;
        for (int ulps = static_cast<int>(rng() % 3) - 1; ulps != 0; ulps += ulps < 0 ? 1 : -1)
            v = std::nextafter(v, ulps < 0 ? 0.0L : LDBL_MAX);
        c.Check(v, static_cast<unsigned>(i));
    }
    EXPECT_EQ(c.failures(), 0);
}

// WriteFloatToEng writes the same text and nothing before its buffer.
TEST(FloatToEngFast, WriteGivesTheSameText) {
    const long double values[] = {4700, -0.025L, 0, 1e-30L, 999.9999L, NAN, -INFINITY, 1e300L, 3.3e-7L};
    for (const long double v : values) {
        for (const Form f : kForms) {
            for (const int width : {f.width, 0, 40}) {
                char buffer[1 + 40 + MyStrings::kTextRoom];
                buffer[0] = '#';
                char* end = MyStrings::WriteFloatToEng(buffer + 1, f.decimals, width, true, v);
                EXPECT_EQ(std::string(buffer + 1, end), MyStrings::FloatToEng(f.decimals, width, true, v));
                EXPECT_EQ(std::string(buffer + 1, end),
                          FloatToEngReference::FloatToEng(f.decimals, width, true, v));
                EXPECT_EQ(buffer[0], '#');
            }
        }
    }
}

}  // namespace
