// SPDX-License-Identifier: MIT
#include "FloatToEngReference.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Convert.h"

// Steps of AppendFloatToEng:
//  1. |v| below the long double nearest 1e-18 gives the zero text.
//  2. The group exponent g (a multiple of three) is 3 * floor(floor(log10l |v|) / 3).
//     Inside a table range the group comes from comparisons with powers of 1000;
//     log10l is asked only within a relative 1e-15 of such a power, where its rounding
//     may land on the integer, so the result always equals the one log10l gives.
//  3. n = |v| / expl(g * ln10) (no division for g = 0); the scale is cached per g.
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

__extension__ typedef unsigned __int128 U128;

constexpr long double kLn10 = 2.302585092994045684017991454684364208L;
constexpr long double kZeroLimit = 1e-18L;
constexpr char kZeroText[] = "0.00000000";
constexpr int kZeroTextLen = 10;
constexpr int kMaxDecimals = 18;
constexpr int kSignificant = 18;

// Cached group exponents kGMin, kGMin + 3, ..., kGMax.
constexpr int kGMin = -21;
constexpr int kGMax = 33;
constexpr int kGroups = (kGMax - kGMin) / 3 + 1;
// Binary exponents covered by the group table; 2^-60 < 1e-18, 2^101 ~ 2.5e30.
constexpr int kEMin = -60;
constexpr int kEMax = 100;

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

// Division by 10^k without a divide instruction, exact for dividends below 2^61:
// floor(v / d) = floor(v * m / 2^(61 + l)) with l = ceil(log2 d), m = ceil(2^(61 + l) / d).
constexpr int kDividendBits = 61;

constexpr int CeilLog2(std::uint64_t d) {
    int l = 0;
    while ((1ULL << l) < d) ++l;
    return l;
}

struct Reciprocal {
    std::uint64_t multiplier;
    int shift;
};

constexpr Reciprocal MakeReciprocal(std::uint64_t d) {
    const int l = CeilLog2(d);
    const U128 numerator = static_cast<U128>(1) << (kDividendBits + l);
    return {static_cast<std::uint64_t>((numerator + d - 1) / d), kDividendBits + l};
}

struct ReciprocalTable {
    Reciprocal r[19];
    constexpr ReciprocalTable() : r{} {
        for (int k = 0; k < 19; ++k) r[k] = MakeReciprocal(kPow10[k]);
    }
};
constexpr ReciprocalTable kReciprocals;

inline std::uint64_t DivPow10(std::uint64_t v, int k) {
    const Reciprocal& r = kReciprocals.r[k];
    return static_cast<std::uint64_t>((static_cast<U128>(v) * r.multiplier) >> r.shift);
}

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
    long double scale[kGroups];     // expl(g * ln10) for g = kGMin + 3 * index
    long double bandLow[kGroups];   // below: certainly under 10^g
    long double bandHigh[kGroups];  // at or above: certainly not under 10^g
    Suffix suffix[2][kGroups];      // [prefixes][index]
    // Index of the smallest cached power of 1000 not below 2^e, for e = kEMin..kEMax;
    // every value in [2^e, 2^(e+1)) lies below the next power of 1000 after it.
    std::int8_t boundary[kEMax - kEMin + 1];

    Tables() {
        for (int i = 0; i < kGroups; ++i) {
            const int g = kGMin + 3 * i;
            // volatile keeps the compiler from folding expl with its own, differently rounded, math
            volatile long double arg = static_cast<long double>(g) * kLn10;
            scale[i] = g == 0 ? 1.0L : std::exp(static_cast<long double>(arg));
            bandLow[i] = scale[i] * (1.0L - 1e-15L);
            bandHigh[i] = scale[i] * (1.0L + 1e-15L);
            suffix[0][i] = MakeSuffix(g, false);
            suffix[1][i] = MakeSuffix(g, true);
        }
        for (int e = kEMin; e <= kEMax; ++e) {
            const long double low = std::ldexp(1.0L, e);
            int i = 0;
            while (scale[i] < low) ++i;  // kGMax is above 2^(kEMax + 1)
            boundary[e - kEMin] = static_cast<std::int8_t>(i);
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

int FloorDiv3(long k) { return static_cast<int>(k >= 0 ? k / 3 : -((-k + 2) / 3)); }

int GroupFromLog(long double magnitude) {
    const long double l = std::log10(magnitude);
    const long k = static_cast<long>(std::floor(l));
    return 3 * FloorDiv3(k);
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
    int g;
    const int e = BinaryExponent(magnitude);
    if (e >= kEMin && e <= kEMax) {
        const int i = t.boundary[e - kEMin];
        if (magnitude < t.bandLow[i]) {
            g = kGMin + 3 * (i - 1);
        } else if (magnitude >= t.bandHigh[i]) {
            g = kGMin + 3 * i;
        } else {
            g = GroupFromLog(magnitude);
        }
    } else {
        g = GroupFromLog(magnitude);
    }

    long double n = magnitude;
    Suffix suffix;
    if (g >= kGMin && g <= kGMax) {
        const int i = (g - kGMin) / 3;
        if (g != 0) n = magnitude / t.scale[i];
        suffix = t.suffix[prefixes ? 1 : 0][i];
    } else {
        n = magnitude / std::exp(static_cast<long double>(g) * kLn10);
        suffix = MakeSuffix(g, prefixes);
    }

    // n is within a relative 1e-15 of [1, 1000): count its integer digits (0 for n < 1).
    int intDigits = (n >= 1.0L) + (n >= 10.0L) + (n >= 100.0L) + (n >= 1000.0L);

    // d18 = n * 10^(18 - intDigits) rounded half even to an integer: 18 significant digits.
    const int shift = 63 - BinaryExponent(n);  // 54..64 for n in [0.5, 1024)
    const U128 product = static_cast<U128>(Significand(n)) * kPow10[kSignificant - intDigits];
    std::uint64_t d18 = static_cast<std::uint64_t>(product >> shift);
    const U128 rest = product - (static_cast<U128>(d18) << shift);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    d18 += (rest > half || (rest == half && (d18 & 1) != 0)) ? 1 : 0;
    if (d18 == kPow10[kSignificant]) {  // 999.99...95 became 1000.0...0
        d18 = kPow10[kSignificant - 1];
        ++intDigits;
    }

    const char separator = Convert::DecimalSeparator();
    // Text is written backwards from end; the slack after end takes the whole suffix array.
    char buffer[96 + sizeof suffix.text];
    char* const end = buffer + 96;
    char* p = end - suffix.length;
    std::memcpy(p, suffix.text, sizeof suffix.text);

    const int keep = intDigits + decimals;
    if (keep < kSignificant) {
        // Half up at the decimals: add half a unit of the last kept digit and truncate.
        const int drop = kSignificant - keep;
        std::uint64_t q = DivPow10(d18 + 5 * kPow10[drop - 1], drop);  // below 1.5e18 < 2^61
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
