// SPDX-License-Identifier: MIT
// The engineering text's shortcut for two and three decimals (WriteFloatToEng) against the
// full route (WriteFloatToEngFull), byte for byte: every line of the default search listing
// all pairs, random floats, doubles and extended values over the shortcut's binades and
// beyond, and the values next to each rounding the text makes.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "Divider.h"
#include "Extended.h"
#include "ExtendedGroups.h"
#include "MyStrings.h"
#include "MyStringsShort.h"
#include "Sanitized.h"
#include "U128.h"

namespace {

using Extended::Real;

// Random values per sweep: 100 M natively on the x87 build with 128-bit integers; fewer
// with short sweeps, on the MPFR backend (whose full route is slower) and with the portable
// 128-bit products. VARDIN_TEXT_SWEEP sets the number.
long SweepCount() {
    if (const char* text = std::getenv("VARDIN_TEXT_SWEEP")) return std::strtol(text, nullptr, 10);
    if (TestSupport::ShortSweeps() || !Extended::kRealIsLongDouble) return 200000;
    return Int128::kNative ? 100000000 : 10000000;
}

struct Form {
    int decimals;
    int width;
};
// The result line's forms and the same decimals in other widths.
constexpr Form kForms[] = {{2, 7}, {3, 8}, {2, 9}, {3, 9}, {2, 0}, {3, 30}};
constexpr int kLineForms = 3;

class Comparison {
public:
    char separator = '.';  // the texts' decimal separator

    // Compares value's text in form f; reports the first ten differences.
    void Check(Real value, Form f, bool prefixes) {
        char* end = MyStrings::WriteFloatToEng(text_, f.decimals, f.width, prefixes, value, separator);
        char* fullEnd =
            MyStrings::WriteFloatToEngFull(full_, f.decimals, f.width, prefixes, value, separator);
        ++count_;
        const std::string_view text(text_, static_cast<std::size_t>(end - text_));
        const std::string_view full(full_, static_cast<std::size_t>(fullEnd - full_));
        if (text != full && ++failures_ <= 10) {
            char shown[64];
            std::snprintf(shown, sizeof shown, "%.21Lg", Extended::ToLongDouble(value));
            ADD_FAILURE() << shown << " (" << f.decimals << ", " << f.width << ", " << prefixes << "): \""
                          << text << "\", the full route \"" << full << "\"";
        }
    }
    // In a line's form (or, one value in eight, another width) and sign picked by i.
    void CheckPicked(Real value, std::uint64_t i) {
        const Form f =
            (i & 7) != 0 ? kForms[i % kLineForms] : kForms[(i >> 3) % (sizeof kForms / sizeof kForms[0])];
        Check((i & 0x10) != 0 ? -value : value, f, (i & 0x60) != 0);
    }
    bool ok() const { return failures_ == 0; }
    long count() const { return count_; }

private:
    char text_[40 + MyStrings::kTextRoom];
    char full_[40 + MyStrings::kTextRoom];
    int failures_ = 0;
    long count_ = 0;
};

// SplitMix64: random bits at a fraction of the Mersenne twister's cost.
class Bits64 {
public:
    explicit Bits64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t operator()() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

// x * 2^e from a significand with its top bit set.
Real FromParts(std::uint64_t significand, int e) { return Extended::FromBits(significand, e - 63); }

TEST(FloatToEngShortcut, MatchesTheFullRouteOnEveryLineOfTheAllPairsSearch) {
    constexpr Form kColumns[6] = {{2, 7}, {2, 7}, {3, 8}, {2, 9}, {3, 8}, {2, 7}};
    constexpr int kGaps[6] = {1, 1, 2, 1, 2, 0};
    auto w = Divider::DefaultSearchInputs();
    w.MaxErr = 10.0f;
    long lines = 0;
    int failures = 0;
    std::string expected;
    char text[40 + MyStrings::kTextRoom];
    Divider::Search(w, Divider::Variable::Tap, {}, [&](const Divider::ListedPair& pair) {
        const Real values[6] = {pair.rl, pair.ru, pair.total(), pair.deviation, pair.u, pair.spread};
        expected.clear();
        for (int k = 0; k < 6; ++k) {
            const char* end = MyStrings::WriteFloatToEngFull(text, kColumns[k].decimals, kColumns[k].width,
                                                             true, values[k]);
            expected.append(text, static_cast<std::size_t>(end - text));
            expected.append(static_cast<std::size_t>(kGaps[k]), ' ');
        }
        ++lines;
        if (pair.line != expected && ++failures <= 10)
            ADD_FAILURE() << "\"" << pair.line << "\", the full route \"" << expected << "\"";
    });
    EXPECT_EQ(lines, 28224);
    EXPECT_EQ(failures, 0);
}

TEST(FloatToEngShortcut, MatchesTheFullRouteOnRandomFloats) {
    Bits64 rng(20261225);
    Comparison c;
    const long n = SweepCount();
    for (long i = 0; i < n && c.ok(); ++i) {
        const std::uint64_t r = rng();
        const auto bits = static_cast<std::uint32_t>(r);
        float f;
        std::memcpy(&f, &bits, 4);
        c.CheckPicked(f, r >> 32);
    }
    EXPECT_TRUE(c.ok());
}

// Doubles and extended values, mostly with exponents over the shortcut's binades and a few
// beyond (2^-64 .. 2^104), one in sixteen of any bits; either separator.
TEST(FloatToEngShortcut, MatchesTheFullRouteOnRandomDoublesAndExtendedValues) {
    Bits64 rng(4951);
    Comparison c;
    const long n = SweepCount();
    for (long i = 0; i < n && c.ok(); ++i) {
        if ((i & 0xfffff) == 0) c.separator = (i >> 20) % 3 == 2 ? ',' : '.';
        const std::uint64_t bits = rng();
        const std::uint64_t pick = rng();
        const int e = static_cast<int>((pick >> 8) % 169) - 64;
        Real v;
        if ((pick & 0xf) == 0) {
            double d;
            std::memcpy(&d, &bits, 8);
            v = d;
        } else if ((pick & 1) != 0) {
            v = static_cast<double>(std::ldexp(static_cast<double>((bits >> 11) | (1ULL << 52)), e - 52));
        } else {
            v = FromParts(bits | (1ULL << 63), e);
        }
        c.CheckPicked(v, pick >> 16);
    }
    EXPECT_TRUE(c.ok());
}

// Values next to every rounding the text makes, a few ulps of each precision either side:
//  - halves of the last decimal (1.125 for two decimals: the full route rounds the 18-digit
//    string half up, so a value an extended ulp below rounds up too),
//  - ties of the 18-digit rounding (n = odd / 2^(19 - digits), exact with 18 digits and a 5),
//  - midpoints between extended values of the quotient by the group's scale,
//  - the groups' first values, the powers of ten where the whole part gains a digit, the
//    carry into the next one (999.995), and the binade edges,
//  - halves moved by a relative 2^-30 .. 2^-70: either side of the shortcut's window.
TEST(FloatToEngShortcut, MatchesTheFullRouteNextToItsRoundings) {
    std::mt19937_64 rng(1125);
    Comparison c;
    const long n = SweepCount() / 50;
    char text[64];
    const auto nearby = [&](Real v, std::uint64_t pick) {
        const int ulps = static_cast<int>(pick % 7) - 3;
        switch ((pick >> 3) % 3) {
            case 0: {
                long double x = Extended::ToLongDouble(v);
                for (int k = ulps; k != 0; k += k < 0 ? 1 : -1)
                    x = std::nextafter(x, k < 0 ? 0.0L : LDBL_MAX);
                return Real(x);
            }
            case 1: {
                auto x = static_cast<double>(Extended::ToLongDouble(v));
                for (int k = ulps; k != 0; k += k < 0 ? 1 : -1) x = std::nextafter(x, k < 0 ? 0.0 : DBL_MAX);
                return Real(x);
            }
            default: {
                auto x = static_cast<float>(Extended::ToLongDouble(v));
                for (int k = ulps; k != 0; k += k < 0 ? 1 : -1) x = std::nextafter(x, k < 0 ? 0.0f : FLT_MAX);
                return Real(x);
            }
        }
    };
    long seen[5] = {};
    for (long i = 0; i < n && c.ok(); ++i) {
        const std::uint64_t pick = rng();
        const int group = 3 * (static_cast<int>(rng() % 19) - 7);  // -21 .. 33
        const int family = static_cast<int>(i % 5);
        Real v = 0;
        if (family == 0 || family == 4) {
            const int decimals = 2 + static_cast<int>(pick % 2);
            std::snprintf(text, sizeof text, "%d.%0*d5e%d", static_cast<int>(rng() % 1000), decimals,
                          static_cast<int>(rng() % (decimals == 2 ? 100 : 1000)), group);
            long double half = std::strtold(text, nullptr);
            if (family == 4) {
                const int j = 30 + static_cast<int>(rng() % 41);
                half *= 1.0L + ((pick & 0x200) != 0 ? -1 : 1) *
                                   std::ldexp(static_cast<long double>(rng() % 4 + 1), -j);
            }
            v = half;
            const Form f = kForms[decimals == 3 ? 1 : (pick >> 1) % 2 == 0 ? 0 : 2];
            c.Check((pick & 0x100) != 0 ? -nearby(v, pick >> 10) : nearby(v, pick >> 10), f, true);
        } else if (family == 1) {
            const int digits = 1 + static_cast<int>(rng() % 3);
            const int bits = 19 - digits;
            const auto odd = static_cast<long double>((rng() % (1ULL << (bits + 3 * digits))) | 1);
            const long double m = std::ldexp(odd, -bits);
            if (m < 1 || m >= 1000) continue;
            v = m * std::pow(10.0L, 3 * static_cast<int>(rng() % 6));
            c.CheckPicked(nearby(v, pick), pick >> 8);
        } else if (family == 2) {
            const long double scale = std::pow(10.0L, group);
            const std::uint64_t top = rng() | (1ULL << 63);
            const long double mid =
                std::ldexp(static_cast<long double>(top), -63 + static_cast<int>(rng() % 10)) +
                std::ldexp(1.0L, -64 + static_cast<int>(rng() % 10));
            v = mid * scale;
            c.CheckPicked(nearby(v, pick), pick >> 8);
        } else {
            static const char* const kEdges[] = {"1",       "10",       "100",       "1000",
                                                 "9.995",   "99.995",   "999.995",   "9.9995",
                                                 "99.9995", "999.9995", "0.9999995", "999.99999995"};
            const int which = static_cast<int>(rng() % 14);
            if (which < 12) {
                std::snprintf(text, sizeof text, "%se%d", kEdges[which], group);
                v = std::strtold(text, nullptr);
            } else if (which == 12) {
                v = std::ldexp(1.0L, static_cast<int>(rng() % 169) - 64);
            } else {
                const Extended::GroupEntry& entry = Extended::kGroupEntries[1 + rng() % 18];
                v = Extended::FromBits(entry.lowSig, entry.lowExp);
            }
            c.CheckPicked(nearby(v, pick), pick >> 8);
        }
        ++seen[family];
    }
    for (const long s : seen) EXPECT_GT(s, n / 10);
    EXPECT_TRUE(c.ok());
}

// The shortcut's groups by binade, made at compile time from the groups' first values, are
// the full route's: at the binade's first value, around the split and at its last value.
TEST(FloatToEngShortcut, BinadeGroupsAreTheFullRoutesGroups) {
    namespace S = MyStrings::Short;
    const auto tables = std::make_unique<Extended::GroupTables>();
    const auto groupOf = [&](int e, std::uint64_t significand) {
        return (Extended::GroupOf(*tables, FromParts(significand, e)).g - Extended::kFirstGroup) / 3;
    };
    int splits = 0;
    for (int e = Extended::kFirstBinadeAboveZeroLimit; e <= Extended::kLastTabledBinade; ++e) {
        const S::Binade& b = S::kTables.binade[e - Extended::kFirstBinadeAboveZeroLimit];
        ASSERT_GE(b.below, 0) << e;
        EXPECT_EQ(groupOf(e, 1ULL << 63), b.split > 1ULL << 63 ? b.below : b.below + 1) << e;
        EXPECT_EQ(groupOf(e, ~0ULL), b.below + 1) << e;
        if (b.split > 1ULL << 63) {
            ++splits;
            EXPECT_EQ(groupOf(e, b.split - 1), b.below) << e;
            EXPECT_EQ(groupOf(e, b.split), b.below + 1) << e;
        } else {
            EXPECT_EQ(b.split, 0U) << e;
        }
    }
    EXPECT_EQ(splits, 15);  // the groups from 1e-15 to 1e30 but 1 = 2^0
}

}  // namespace
