// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Extended.h"
#include "ExtendedGroups.h"
#include "MyStrings.h"

namespace {

using MyStrings::AppendFloatToEng;
using MyStrings::FloatToEng;

// One row of a table test: the arguments of FloatToEng and the whole text they must give, fill
// spaces included.
struct Case {
    Extended::Real value;
    int decimals;
    int width;
    bool prefixes;
    const char* text;
};

// The neighbour one step nearer zero, so below v only for a positive v; for a negative number
// negate the result, as in -Below(512.0L).
Extended::Real Below(Extended::Real v) { return Extended::NextTowardZero(v); }

// EXPECT_EQ lets the loop go on, so one run shows each failing row. The value is printed as a
// double, where Below(1000.0L) looks like 1000; the expected text tells such rows apart.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToEng(c.decimals, c.width, c.prefixes, c.value), c.text)
            << "value " << static_cast<double>(c.value) << " (" << c.decimals << ", " << c.width << ", "
            << (c.prefixes ? "on" : "off") << ")";
    }
}

// The width covers digits, point and suffix but not the minus sign: -3.3 at width 7 gives eight
// characters, the sign and then a filled field of seven.
TEST(FloatToEng, WorkedResults) {
    ExpectCases({
        {4700, 2, 7, true, "  4.70k"},
        {47000, 3, 8, true, " 47.000k"},
        {1e7L, 2, 7, true, " 10.00M"},
        {1e15L, 2, 7, true, "1.00e15"},
        {1, 2, 7, true, "   1.00"},
        {1.275f, 3, 8, true, "   1.275"},
        {999.999L, 2, 7, true, "1000.00"},
        {1.125L, 2, 7, true, "   1.13"},
        {0.5L, 2, 7, true, "500.00m"},
        {0.00123L, 2, 7, true, "  1.23m"},
        {4.7e-7L, 3, 8, true, "470.000n"},
        {3e-18L, 2, 7, true, "  3.00a"},
        {5e-19L, 2, 7, true, "0.00000"},
        {0, 2, 9, true, "0.0000000"},
        {-3.3L, 2, 7, true, "-   3.30"},
        {-0.025L, 2, 9, true, "-   25.00m"},
        {4700, 2, 7, false, " 4.70e3"},
        {0.5L, 2, 7, false, "500.00e-3"},
    });
}

// The group is chosen before the number is rounded and is not chosen again: 999999 has the
// logarithm 5.99, so its group is 10^3, and 999.999 then rounds to 1000.00k, not to 1.00M.
TEST(FloatToEng, GroupFollowsUnroundedLogarithm) {
    ExpectCases({
        {999999, 2, 7, true, "1000.00k"},
        {1000, 2, 7, true, "  1.00k"},
        {1000000, 2, 7, true, "  1.00M"},
        {0.001f, 3, 8, true, "  1.000m"},
        // log10l of the largest long double below 1000 rounds to 3.
        {Below(1000.0L), 2, 7, true, "  1.00k"},
        // Ten steps lower the logarithm stays below 3, and 18 digits carry to 1000.
        {1000.0L - 10 * 0x1p-54L, 14, 7, true, "1000.00000000000000"},
        {1e12L, 2, 7, true, "  1.00T"},
        {-1e30L, 2, 7, true, "-1.00e30"},
        {1e300L, 3, 8, true, "1.000e300"},
        {Extended::Max(), 2, 7, true, "1.19e4932"},
        {1e-9L, 2, 7, true, "  1.00n"},
    });
}

// Magnitudes below 1e-18 give the fixed text 0.00000000 cut to the width, without sign or suffix
// and whatever the decimals. It is never filled, so width 12 still gives ten characters, and a
// width of zero or less gives none. The limit itself, 1e-18, is written as a number.
TEST(FloatToEng, ZeroText) {
    ExpectCases({
        {0, 2, 7, true, "0.00000"},
        {0, 3, 8, true, "0.000000"},
        {-0.0L, 2, 9, true, "0.0000000"},
        {-5e-19L, 2, 9, true, "0.0000000"},
        {1e-21L, 2, 7, true, "0.00000"},
        {Below(1e-18L), 2, 7, false, "0.00000"},
        {1e-18L, 2, 7, true, "  1.00a"},
        {1e-18L, 2, 7, false, "1.00e-18"},
        {0, 2, 12, true, "0.00000000"},
        {0, 2, 0, true, ""},
        {0, 2, -3, true, ""},
    });
}

TEST(FloatToEng, PrefixesOffAndOtherForms) {
    ExpectCases({
        {1e12L, 2, 7, false, "1.00e12"},
        {3.3L, 2, 7, false, "   3.30"},
        {-4.7e-7L, 3, 8, false, "-470.000e-9"},
        {2.5e-15L, 2, 7, false, "2.50e-15"},
        {4700, 0, 5, true, "   5k"},
        {0.0125L, 1, 7, true, "  12.5m"},
        {123456, 2, 3, true, "123.46k"},  // too long for the field: not cut
        {1.5L, 2, 0, true, "1.50"},
        {-1.5L, 2, -4, true, "-1.50"},
    });
}

// Two roundings follow each other: to 18 digits with ties to even, then half up on that digit
// string. So 1.000003814697265625 first becomes 1.00000381469726562, and asking for 18 decimals
// only adds a zero. Negative decimals count as none.
TEST(FloatToEng, RoundsTo18DigitsThenHalfUp) {
    const long double tie18 = 1.0L + 0x1p-18L;  // 1.000003814697265625 exactly
    ExpectCases({
        // The 18th digit rounds 1.1249999999999999999 up to 1.125 first.
        {Below(1.125L), 2, 7, true, "   1.13"},
        {1.12499999999999998L, 2, 7, true, "   1.12"},
        {2.675L, 2, 7, true, "   2.68"},
        {0.0015L, 0, 7, true, "     2m"},
        // Ties at the 18th digit go to even.
        {tie18, 18, 7, true, "1.000003814697265620"},
        {tie18, 17, 7, true, "1.00000381469726562"},
        {1.0L + 3 * 0x1p-18L, 18, 7, true, "1.000011444091796880"},
        {1.0L + 3 * 0x1p-18L, 16, 7, true, "1.0000114440917969"},
        // Decimals above 18 count as 18.
        {tie18, 25, 7, true, "1.000003814697265620"},
        {4.7L, -2, 3, true, "  5"},
    });
}

// A quotient just below a power of two has a significand of all ones: its integer digits
// are those of its binade when that holds no power of ten.
TEST(FloatToEng, IntegerDigitsJustBelowPowersOfTwo) {
    // Below(4.0L) lies between 2 and 4, where each number has one integer digit. Below(128.0L) is
    // the contrast: 64 to 128 holds 100, so the binade alone does not settle its digits.
    ExpectCases({
        {Below(4.0L), 2, 7, true, "   4.00"},
        {Below(8.0L), 18, 7, true, "8.000000000000000000"},
        {Below(32.0L), 3, 8, true, "  32.000"},
        {Below(64.0L), 2, 9, false, "    64.00"},
        {Below(64.0L), 15, 7, true, "64.000000000000000"},
        {Below(128.0L), 3, 8, true, " 128.000"},
        {Below(256.0L), 17, 7, true, "256.00000000000000000"},
        {-Below(512.0L), 2, 7, true, "- 512.00"},
    });
}

// The words are filled to the width like numbers and take no suffix; the minus sign again stands
// in front of the field.
TEST(FloatToEng, NonFinite) {
    EXPECT_EQ(FloatToEng(2, 7, true, NAN), "    NAN");
    EXPECT_EQ(FloatToEng(2, 7, true, INFINITY), "    INF");
    EXPECT_EQ(FloatToEng(2, 7, true, -INFINITY), "-    INF");
}

TEST(FloatToEng, UsesTheGivenSeparator) {
    EXPECT_EQ(FloatToEng(2, 7, true, 4700, ','), "  4,70k");
    EXPECT_EQ(FloatToEng(2, 9, true, -0.025L, ','), "-   25,00m");
    EXPECT_EQ(FloatToEng(2, 7, true, 0, ','), "0.00000");  // the zero text is fixed
    EXPECT_EQ(FloatToEng(0, 5, true, 4700, ','), "   5k");
    EXPECT_EQ(FloatToEng(2, 7, true, 4700), "  4.70k");

    // Every route writes it in place of the point and changes nothing else: the shortcut (two and
    // three decimals), the full route (other decimals, near a half as 1.005 at two, beyond the
    // shortcut's binades as 1e35), all 18 digits kept (15 and 18 decimals; five ulps below 1e9 the
    // group's quotient is below 1, "0.999999999999999999G", no zero text); with the appending form too.
    Extended::Real belowGiga = 1e9L;
    for (int i = 0; i < 5; ++i) belowGiga = Below(belowGiga);
    const Extended::Real values[] = {1.275L,    -4.7e3L, 3.3e-7L,   1.005L,
                                     999.9996L, 1e35L,   -1.2e-18L, belowGiga};
    for (const Extended::Real& v : values) {
        for (const int decimals : {0, 1, 2, 3, 5, 15, 18}) {
            std::string point = FloatToEng(decimals, 12, true, v);
            std::string comma;
            AppendFloatToEng(comma, decimals, 12, true, v, ',');
            // The writer returns the end of its text, so the string is built from the two
            // pointers; the buffer needs kTextRoom on top of the width.
            char full[12 + MyStrings::kTextRoom];
            const std::string fullComma(full,
                                        MyStrings::WriteFloatToEngFull(full, decimals, 12, true, v, ','));
            // This must come before the replacement, which would hide a comma already in the text
            // written with a point.
            EXPECT_EQ(point.find(','), std::string::npos);
            std::replace(point.begin(), point.end(), '.', ',');
            EXPECT_EQ(comma, point) << static_cast<double>(v) << " " << decimals;
            EXPECT_EQ(fullComma, point) << static_cast<double>(v) << " " << decimals;
        }
    }
}

TEST(AppendFloatToEng, AppendsInPlace) {
    std::string out = "R=";
    // With room reserved, an unchanged data pointer at the end shows that the calls wrote behind
    // the existing text without reallocating.
    out.reserve(256);
    const char* data = out.data();
    AppendFloatToEng(out, 2, 7, true, 4700);
    AppendFloatToEng(out, 3, 8, true, -4.7e-7L);
    AppendFloatToEng(out, 2, 9, true, 0);
    EXPECT_EQ(out, "R=  4.70k-470.000n0.0000000");
    EXPECT_EQ(out.data(), data);

    std::string wide;
    // Starts from an empty string that has to grow: 196 spaces and the four characters of 1.00
    // make the width of 200, after the sign.
    AppendFloatToEng(wide, 2, 200, true, -1);
    EXPECT_EQ(wide, "-" + std::string(196, ' ') + "1.00");
}

// ---- Randomized cross-check against a slow reference ----

// Reference: floor(log10l) and expl as described (as glibc's x87 gives them: the
// generated tables, the same on every C library), 18 digits from printf, half-up
// rounding of that digit string, then suffix, sign and fill.
std::string Reference(int decimals, int width, bool prefixes, long double value) {
    const long double a = std::fabs(value);
    if (a < 1e-18L) {
        // Clamped to the ten characters of the constant; a negative width cast to size_t would
        // otherwise take the whole text.
        const int len = width < 0 ? 0 : width > 10 ? 10 : width;
        return std::string("0.00000000").substr(0, static_cast<std::size_t>(len));
    }
    const long k = Extended::FloorLog10(a);
    // The loops find the largest multiple of three not above k. Plain division would fail for
    // negative k: -7 / 3 * 3 is -6, while the steps down 0, -3, -6, -9 end at the right group.
    long g = 0;
    while (g + 3 <= k) g += 3;
    while (g > k) g -= 3;
    const Extended::GroupEntry& group = Extended::kGroupEntries[(g - Extended::kFirstGroup) / 3];
    // The scale is rebuilt from its stored significand and exponent, and the quotient is rounded
    // once, in long double. Group 0 needs no division.
    const long double n =
        g == 0 ? a : a / std::ldexp(static_cast<long double>(group.scaleSig), group.scaleExp);

    char buf[64];
    // One digit before the point and 17 after it make the 18 digits; the next lines drop the point
    // at buf[1].
    std::snprintf(buf, sizeof buf, "%.17Le", n);
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 17);
    // The exponent plus one is the count of integer digits: 4.7e+01 has two. A quotient just below
    // 1 prints with e-01 and has none.
    int intDigits = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    const int keep = intDigits + decimals;
    if (keep < 18) {
        // Only the first dropped digit decides, which is half up on the string: for 1.125 at two
        // decimals, keep is 3, digits[3] is 5, and 112 becomes 113.
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                digits[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                // All kept digits were nines: 999.999 at two decimals leaves 00000, the 1 in front
                // makes 100000, and with four integer digits it reads 1000.00.
                digits.insert(digits.begin(), '1');
                ++intDigits;
            }
        }
    } else {
        // Digits beyond the 18th are zeros, not further digits of the value.
        digits.append(static_cast<std::size_t>(keep - 18), '0');
    }
    std::string number = intDigits == 0 ? "0" : digits.substr(0, static_cast<std::size_t>(intDigits));
    if (decimals > 0) number += '.' + digits.substr(static_cast<std::size_t>(intDigits));

    std::string suffix;
    const char* letters[] = {"a", "f", "p", "n", "u", "m", "", "k", "M", "G", "T"};
    if (prefixes && g >= -18 && g <= 12) {
        // Maps -18 to index 0 (a), 3 to index 7 (k) and 12 to index 10 (T); groups outside this
        // range take the exponent form even with prefixes on.
        suffix = letters[(g + 18) / 3];
    } else if (g != 0) {
        suffix = "e" + std::to_string(g);
    }
    // Signed, because the suffix can be longer than the width; the comparison below then simply
    // adds no fill.
    const long field = width - static_cast<long>(suffix.size());
    std::string text = value < 0 ? "-" : "";
    if (field > static_cast<long>(number.size()))
        text.append(static_cast<std::size_t>(field) - number.size(), ' ');
    return text + number + suffix;
}

// Reads straight into long double, so a decimal such as 4.705 is not rounded to double on the way.
long double FromText(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

// Draws values from the ranges where rounding or the choice of group is delicate. Everything comes
// from one seeded generator, so an added or removed draw changes all values after it.
class ValueSource {
public:
    explicit ValueSource(std::uint64_t seed) : rng_(seed) {}

    long double Next() {
        long double v = 0;
        switch (Uniform(0, 6)) {
            case 0:  // any significand, 1e-25 .. 1e25
                // Setting the top bit gives a full 64-bit significand, and the -63 makes the drawn
                // number its binade: a draw of 0 gives values from 1 up to 2.
                v = std::ldexp(static_cast<long double>(rng_() | (1ULL << 63)), Uniform(-84, 83) - 63);
                break;
            case 1: {  // x.xx5 at some decimals, a few ulps either side
                // Builds ties such as 4.705e3, from 4, two random digits and group 3: in kilo that
                // is 4.705, halfway at two decimals.
                std::string t = std::to_string(Uniform(1, 999)) + "." + Digits(Uniform(0, 4)) + "5e" +
                                std::to_string(3 * Uniform(-7, 7));
                v = Step(FromText(t), Uniform(-3, 3));
                break;
            }
            case 2: {  // around the 18th significant digit
                static const char* tails[] = {"5", "49999", "50001", "4999999999", "", "9999999", "0000001"};
                std::string t = std::to_string(Uniform(1, 999)) + "." + Digits(Uniform(14, 16)) +
                                tails[Uniform(0, 6)] + "e" + std::to_string(3 * Uniform(-6, 6));
                v = FromText(t);
                break;
            }
            case 3: {  // near powers of ten, inside and outside the table's band
                // Here the choice of group can tip. The three distances are up to 40 neighbouring
                // values, then relative 2e-15 and 1e-12; around 1e-18 they also cross the limit of
                // the zero text.
                const long double p = FromText("1e" + std::to_string(Uniform(-18, 25)));
                switch (Uniform(0, 2)) {
                    case 0: v = Step(p, Uniform(-40, 40)); break;
                    case 1: v = p * (1.0L + Real(-2e-15L, 2e-15L)); break;
                    default: v = p * (1.0L + Real(-1e-12L, 1e-12L)); break;
                }
                break;
            }
            case 4:  // short dyadic fractions: exact ties at the 18th digit
                v = std::ldexp(static_cast<long double>(Uniform(1, 1 << 20)), -Uniform(0, 40));
                break;
            case 5:  // single-precision resistances
                v = static_cast<float>(std::pow(10.0L, Real(0, 7)));
                break;
            default:  // single-precision voltages and differences
                v = static_cast<float>(std::pow(10.0L, Real(-6, 1)));
                break;
        }
        return (rng_() & 1) != 0 ? -v : v;
    }

    // Both bounds are included. Public because the test draws its random forms from the same
    // generator.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

private:
    long double Real(long double lo, long double hi) {
        // The upper 53 bits of a draw, scaled by 2^-53, give a fraction from 0 up to but not
        // including 1.
        return lo + (hi - lo) * static_cast<long double>(rng_() >> 11) * 0x1p-53L;
    }
    std::string Digits(int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>('0' + Uniform(0, 9));
        return s;
    }
    static long double Step(long double v, int ulps) {
        // Negative counts step toward zero, which is downward because Next adds the sign only
        // after stepping.
        const long double target = ulps < 0 ? 0.0L : LDBL_MAX;
        for (int i = 0; i < std::abs(ulps); ++i) v = std::nextafter(v, target);
        return v;
    }

    std::mt19937_64 rng_;
};

TEST(FloatToEng, MatchesReferenceOnRandomValues) {
    if (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "the reference computes in the x87's long double";
    }
    struct Form {
        int decimals;
        int width;
    };
    const Form forms[] = {{2, 7}, {3, 8}, {2, 9}, {3, 8}, {3, 8}};
    ValueSource source(20240611);
    int failures = 0;
    std::string text;
    for (int i = 0; i < 1000000 && failures < 10; ++i) {
        const long double v = source.Next();
        int decimals;
        int width;
        bool prefixes = true;
        // Seven of eight values use the fixed forms with prefixes on; the eighth draws its own
        // form.
        if (i % 8 != 7) {
            decimals = forms[i % 5].decimals;
            width = forms[i % 5].width;
        } else {  // any decimals, width and prefix mode
            decimals = source.Uniform(0, 18);
            width = source.Uniform(0, 14);
            prefixes = source.Uniform(0, 1) != 0;
        }
        // AppendFloatToEng adds to the string, so the previous value's text must go first.
        text.clear();
        AppendFloatToEng(text, decimals, width, prefixes, v);
        const std::string expected = Reference(decimals, width, prefixes, v);
        if (text != expected) {
            ++failures;
            char shown[64];
            // 21 significant digits identify a long double with a 64-bit significand uniquely.
            std::snprintf(shown, sizeof shown, "%.21Lg", v);
            ADD_FAILURE() << shown << " (" << decimals << ", " << width << ", " << prefixes << "): got \""
                          << text << "\", expected \"" << expected << "\"";
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
