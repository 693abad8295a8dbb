// SPDX-License-Identifier: MIT
#include "FloatToEngReference.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ExtendedGroups.h"
#include "U128.h"

// Steps of AppendFloatToEng:
//  1. |v| below the long double nearest 1e-18 gives the zero text.
//  2. The group exponent g (a multiple of three) is 3 * floor(floor(log10l |v|) / 3):
//     the last group of the generated table (the x87's log10l and expl on glibc, as the
//     core takes them on every C library) whose smallest value is not above |v|.
//  3. n = |v| / expl(g * ln10) (no division for g = 0), the scale from the same table.
//  4. n is rounded exactly to 18 significant digits (half even), and that digit string
//     is rounded at the requested decimals, a first dropped digit of 5 or more rounding up.
//  5. Sign, left fill to width minus the suffix length, number, suffix.
//
// Decimals below 0 count as 0 and above 18 as 18. A zero text wider than its ten
// characters is not padded. Non-finite values give "NAN", "INF" or "-INF", aligned like
// a number without suffix.

namespace FloatToEngReference {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended long double needed");

constexpr long double kZeroLimit = 1e-18L;
constexpr char kZeroText[] = "0.00000000";
constexpr int kZeroTextLen = 10;
constexpr int kMaxDecimals = 18;
constexpr int kSignificant = 18;

constexpr std::uint64_t kPow10[19] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL};

struct Suffix {
    char text[7];
    unsigned char length;
};

// Suffix text of group exponent g.
Suffix MakeSuffix(int g, bool prefixes) {
    Suffix s{};
    if (g == 0) return s;
    if (prefixes && g >= -18 && g <= 12) {
        static constexpr char kLetters[] = "afpnum kMGT";
        s.text[0] = kLetters[(g + 18) / 3];
        s.length = 1;
        return s;
    }
    char digits[6];
    int count = 0;
    unsigned magnitude = static_cast<unsigned>(g < 0 ? -g : g);  // at most 4951
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int i = 0;
    s.text[i++] = 'e';
    if (g < 0) s.text[i++] = '-';
    while (count > 0) s.text[i++] = digits[--count];
    s.length = static_cast<unsigned char>(i);
    return s;
}

struct Tables {
    long double scale[Extended::kTableGroups];  // x87 expl(g * ln10) of each group
    long double low[Extended::kTableGroups];    // the smallest value of each group

    Tables() {
        for (int i = 0; i < Extended::kTableGroups; ++i) {
            const Extended::GroupEntry& entry = Extended::kGroupEntries[i];
            scale[i] = std::ldexp(static_cast<long double>(entry.scaleSig), entry.scaleExp);
            low[i] = std::ldexp(static_cast<long double>(entry.lowSig), entry.lowExp);
        }
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

// Unbiased binary exponent of a finite nonzero normal value.
inline int BinaryExponent(const long double& x) {
    std::uint16_t se;
    std::memcpy(&se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return static_cast<int>(se & 0x7fff) - 16383;
}

inline std::uint64_t Significand(const long double& x) {
    std::uint64_t m;
    std::memcpy(&m, &x, 8);
    return m;
}

// Appends sign, fill and body (which already holds the suffix).
void Emit(std::string& out, bool negative, int width, const char* bufferStart, char* body, const char* end) {
    const int bodyLen = static_cast<int>(end - body);
    const int fill = width > bodyLen ? width - bodyLen : 0;
    if (fill + 1 <= body - bufferStart) {
        std::memset(body - fill, ' ', static_cast<std::size_t>(fill));
        body -= fill;
        if (negative) *--body = '-';
        out.append(body, static_cast<std::size_t>(end - body));
        return;
    }
    if (negative) out.push_back('-');
    out.append(static_cast<std::size_t>(fill), ' ');
    out.append(body, static_cast<std::size_t>(bodyLen));
}

// Number text when all 18 digits are kept (decimals 14 and more): writes backwards.
char* WriteAllDigits(char* p, std::uint64_t d18, int intDigits, int decimals, char separator) {
    const int zeros = intDigits + decimals - kSignificant;
    p -= zeros;
    std::memset(p, '0', static_cast<std::size_t>(zeros));
    for (int i = 0; i < kSignificant - intDigits; ++i) {
        *--p = static_cast<char>('0' + d18 % 10);
        d18 /= 10;
    }
    if (decimals > 0) *--p = separator;
    if (intDigits == 0) {
        *--p = '0';
    } else {
        for (int i = 0; i < intDigits; ++i) {
            *--p = static_cast<char>('0' + d18 % 10);
            d18 /= 10;
        }
    }
    return p;
}

void AppendNonFinite(std::string& out, int width, long double value) {
    char buffer[8];
    char* end = buffer + sizeof buffer;
    char* body = end - 3;
    std::copy_n(std::isnan(value) ? "NAN" : "INF", 3, body);
    Emit(out, !std::isnan(value) && value < 0, width, buffer, body, end);
}

}  // namespace

void AppendFloatToEng(std::string& out, int decimals, int width, bool prefixes, long double value) {
    const long double magnitude = std::fabs(value);
    if (magnitude < kZeroLimit) {
        const int len = width < 0 ? 0 : width > kZeroTextLen ? kZeroTextLen : width;
        out.append(kZeroText, static_cast<std::size_t>(len));
        return;
    }
    if (!(magnitude <= LDBL_MAX)) {
        AppendNonFinite(out, width, value);
        return;
    }
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxDecimals) decimals = kMaxDecimals;

    const Tables& t = GetTables();
    const auto i = std::upper_bound(t.low, t.low + Extended::kTableGroups, magnitude) - t.low - 1;
    const int g = Extended::kGroupEntries[i].g;
    const long double n = g == 0 ? magnitude : magnitude / t.scale[i];
    const Suffix suffix = MakeSuffix(g, prefixes);

    // n is within a relative 1e-15 of [1, 1000): count its integer digits (0 for n < 1).
    int intDigits = (n >= 1.0L) + (n >= 10.0L) + (n >= 100.0L) + (n >= 1000.0L);

    // d18 = n * 10^(18 - intDigits) rounded half even to an integer: 18 significant digits.
    const int shift = 63 - BinaryExponent(n);  // 54..64 for n in [0.5, 1024)
    const Int128::Wide product = Int128::MulWide(Significand(n), kPow10[kSignificant - intDigits]);
    std::uint64_t d18 = shift == 64 ? product.hi : product.hi << (64 - shift) | product.lo >> shift;
    const std::uint64_t rest = shift == 64 ? product.lo : product.lo & ((1ULL << shift) - 1);
    const std::uint64_t half = 1ULL << (shift - 1);
    d18 += (rest > half || (rest == half && (d18 & 1) != 0)) ? 1 : 0;
    if (d18 == kPow10[kSignificant]) {  // 999.99...95 became 1000.0...0
        d18 = kPow10[kSignificant - 1];
        ++intDigits;
    }

    const char separator = '.';
    // Text is written backwards from end; the slack after end takes the whole suffix array.
    char buffer[96 + sizeof suffix.text];
    char* const end = buffer + 96;
    char* p = end - suffix.length;
    std::memcpy(p, suffix.text, sizeof suffix.text);

    const int keep = intDigits + decimals;
    if (keep < kSignificant) {
        // Half up at the decimals: add half a unit of the last kept digit and truncate.
        const int drop = kSignificant - keep;
        std::uint64_t q = (d18 + 5 * kPow10[drop - 1]) / kPow10[drop];
        for (int i = 0; i < decimals; ++i) {
            const std::uint64_t next = q / 10;
            *--p = static_cast<char>('0' + (q - 10 * next));
            q = next;
        }
        if (decimals > 0) *--p = separator;
        do {
            const std::uint64_t next = q / 10;
            *--p = static_cast<char>('0' + (q - 10 * next));
            q = next;
        } while (q != 0);
    } else {
        p = WriteAllDigits(p, d18, intDigits, decimals, separator);
    }
    Emit(out, value < 0.0L, width, buffer, p, end);
}

std::string FloatToEng(int decimals, int width, bool prefixes, long double value) {
    std::string out;
    AppendFloatToEng(out, decimals, width, prefixes, value);
    return out;
}

}  // namespace FloatToEngReference
