// SPDX-License-Identifier: MIT
#include "MyStrings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "Extended.h"
#include "ExtendedGroups.h"
#include "LongDivision.h"
#include "MyStringsDetail.h"
#include "MyStringsShort.h"
#include "U128.h"

// Steps of AppendFloatToEng:
//  1. |v| below the long double nearest 1e-18 gives the zero text.
//  2. Find the group: the group exponent g (a multiple of three) is
//     3 * floor(floor(log10l |v|) / 3), and n = |v| / expl(g * ln10) rounded once to
//     extended, as the x87 gives them (Extended::GroupOf, ExtendedGroups.h).
//  3. Scale and round: n is rounded exactly to 18 significant digits (half even), and that
//     digit string is rounded at the requested decimals, a first dropped digit of 5 or more
//     rounding up.
//  4. Lay out the text: sign, left fill to width minus the suffix length, number, suffix.
//
// With 2 or 3 decimals WriteFloatToEng first takes the shortcut of MyStringsShort.h
// (the same text from the value's bits), which leaves the values near a rounding half to these
// steps.
//
// The steps write '.' as the separator; WriteFloatToEng puts the caller's in its place.
//
// Decimals below 0 count as 0 and above 18 as 18. A zero text wider than its ten
// characters is not padded. Non-finite values give "NAN", "INF" or "-INF", aligned like
// a number without suffix.

namespace MyStrings {
namespace {

using detail::kDigits;
using detail::Suffix;
using Extended::Real;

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
    const int shift = kDividendBits + CeilLog2(d);
    const LongDivision::Quotient q = LongDivision::ShiftedQuotient(1, shift, d);  // below 2^64
    return {q.lo + (q.inexact ? 1 : 0), shift};
}

struct ReciprocalTable {
    Reciprocal r[19];
    constexpr ReciprocalTable() : r{} {
        for (int k = 0; k < 19; ++k) r[k] = MakeReciprocal(kPow10[k]);
    }
};
constexpr ReciprocalTable kReciprocals;

// v / 10^k (k <= 18, v below 2^61). From k = 1 on the shift is at least 65: a 64-bit
// shift of the product's upper half.
inline std::uint64_t DivPow10(std::uint64_t v, int k) {
    if (k == 0) return v;
    const Reciprocal& r = kReciprocals.r[k];
    return Int128::MulShift(v, r.multiplier, r.shift);
}

// The groups, and the integer digits of n by its exponent.
struct Tables {
    Extended::GroupTables groups;
    // Integer digits of n in [0.5, 1024) by its exponent -1..10: base, plus one for a
    // significand above `below`, the one just below the power of ten within that binade
    // (all ones where the binade holds none: no significand is above it).
    struct Digits {
        int base;
        std::uint64_t below;
    } digits[12];

    [[gnu::noinline]] Tables() {
        for (int e = -1; e <= 10; ++e) {
            Digits& d = digits[e + 1];
            d.base = e < 0 ? 0 : e < 4 ? 1 : e < 7 ? 2 : e < 10 ? 3 : 4;
            d.below = ~0ULL;
            for (int k = 1; k <= 3; ++k) {
                std::uint64_t sig = 0;
                int exp = 0;
                Extended::Decompose(Real(static_cast<int>(kPow10[k])), sig, exp);
                if (exp + 63 == e) d.below = sig - 1;
            }
        }
    }
};

inline const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

// The cached suffix of g, or one made into `made`.
inline const Suffix& SuffixOf(int g, bool prefixes, Suffix& made) {
    const auto i = static_cast<unsigned>(g - Extended::kGMin) / 3;  // wraps around below kGMin
    if (g <= Extended::kGMax && i < Extended::kCachedGroups)
        return detail::kSuffixes.suffix[prefixes ? 1 : 0][i];
    made = detail::MakeSuffix(g, prefixes);
    return made;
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

// The whole text when all 18 digits are kept (decimals 14 and more).
char* WriteAllDigitsText(char* out, std::uint64_t d18, int intDigits, int decimals, char separator,
                         bool negative, int width, const Suffix& suffix) {
    char buffer[64 + sizeof suffix.text];
    char* const end = buffer + 64;
    char* p = end - suffix.length;
    std::memcpy(p, suffix.text, sizeof suffix.text);
    p = WriteAllDigits(p, d18, intDigits, decimals, separator);
    const auto bodyLen = static_cast<int>(end - p);
    const int fill = width > bodyLen ? width - bodyLen : 0;
    char* o = out;
    if (negative) *o++ = '-';
    std::memset(o, ' ', static_cast<std::size_t>(fill));
    std::memcpy(o + fill, p, static_cast<std::size_t>(bodyLen));
    return o + fill + bodyLen;
}

// Writes exactly count digits of v (below 10^count) backwards, two at a time.
inline char* WriteDigits(char* p, std::uint64_t v, int count) {
    for (; count >= 2; count -= 2) {
        const std::uint64_t next = v / 100;
        p -= 2;
        std::memcpy(p, kDigits.text[v - 100 * next] + 2, 2);
        v = next;
    }
    if (count > 0) *--p = static_cast<char>('0' + v);
    return p;
}

char* WriteZero(char* out, int width) {
    const int len = width < 0 ? 0 : width > kZeroTextLen ? kZeroTextLen : width;
    std::memcpy(out, kZeroText, kZeroTextLen);
    return out + len;
}

char* WriteNonFinite(char* out, int width, bool nan, bool negative) {
    const char* body = nan ? "NAN" : "INF";
    const int fill = width > 3 ? width - 3 : 0;
    char* p = out;
    if (negative) *p++ = '-';
    std::memset(p, ' ', static_cast<std::size_t>(fill));
    std::memcpy(p + fill, body, 3);
    return p + fill + 3;
}

// n to 18 significant digits: d18 and the count of its integer digits.
struct Rounded {
    std::uint64_t d18;
    int intDigits;
};

// d18 = n * 10^(18 - intDigits) rounded half even to an integer. The product is
// d18 * 2^shift with shift = 63 - exponent in 54..64 (n in [0.5, 1024)).
inline Rounded RoundTo18(const Tables& t, const Extended::Grouped& n) {
    // n is within a relative 1e-15 of [1, 1000): count its integer digits (0 for n < 1).
    const Tables::Digits& dn = t.digits[n.exponent + 1];
    Rounded r{0, dn.base + (n.significand > dn.below)};
    r.d18 = Int128::MulRoundHalfEven(n.significand, kPow10[kSignificant - r.intDigits], 63 - n.exponent);
    if (r.d18 == kPow10[kSignificant]) {  // 999.99...95 became 1000.0...0
        r.d18 = kPow10[kSignificant - 1];
        ++r.intDigits;
    }
    return r;
}

// The number rounded at the decimals, laid out with its sign, fill and suffix.
inline char* LayOut(char* out, Rounded n, int decimals, int width, bool negative, const Suffix& suffix) {
    constexpr char separator = '.';
    const int keep = n.intDigits + decimals;
    if (keep >= kSignificant)
        return WriteAllDigitsText(out, n.d18, n.intDigits, decimals, separator, negative, width, suffix);

    // Half up at the decimals: add half a unit of the last kept digit and truncate.
    const int drop = kSignificant - keep;
    const std::uint64_t q = DivPow10(n.d18 + 5 * kPow10[drop - 1], drop);  // below 1.5e18 < 2^61
    // The whole part, at most 1000 (n is below 1000.5).
    const std::uint64_t whole = DivPow10(q, decimals);
    // intDigits, or one more where the rounding carried (999.5 -> 1000); at least one.
    const int least = n.intDigits > 0 ? n.intDigits : 1;
    const int digits = least + (whole >= kPow10[least]);
    const int bodyLen = digits + (decimals > 0 ? decimals + 1 : 0) + suffix.length;
    const int fill = width > bodyLen ? width - bodyLen : 0;

    // Written in place from the left, each part in fixed-size stores that the next part
    // overwrites where they reach beyond their own (within the caller's room): no store
    // is read back.
    char* p = out;
    if (negative) *p++ = '-';
    p = detail::WriteFill(p, fill);
    std::memcpy(p, kDigits.text[whole] + 4 - digits, 4);  // and the next entry's first bytes
    p += digits;
    if (decimals > 0) {
        *p++ = separator;
        p += decimals;
        WriteDigits(p, q - whole * kPow10[decimals], decimals);
    }
    std::memcpy(p, suffix.text, sizeof suffix.text);
    return p + suffix.length;
}

// The text with kDecimals decimals, or with decimalsArg for kAnyDecimals: the call forms
// in use get their digit writing unrolled.
constexpr int kAnyDecimals = -1;

template <int kDecimals>
[[gnu::noinline]] char* Write(char* out, int decimalsArg, int width, bool prefixes, Real value) {
    using Kind = Extended::Grouped::Kind;
    const Tables& t = GetTables();
    const Extended::Grouped n = Extended::GroupOf(t.groups, value);
    if (n.kind == Kind::Zero) return WriteZero(out, width);
    if (n.kind != Kind::Number) return WriteNonFinite(out, width, n.kind == Kind::Nan, n.negative);
    const int decimals = kDecimals != kAnyDecimals    ? kDecimals
                         : decimalsArg < 0            ? 0
                         : decimalsArg > kMaxDecimals ? kMaxDecimals
                                                      : decimalsArg;
    Suffix made;
    return LayOut(out, RoundTo18(t, n), decimals, width, n.negative, SuffixOf(n.g, prefixes, made));
}

// The full route for WriteShort's values, out of its line: the value by the address where
// the caller stored it.
template <int kDecimals>
[[gnu::noinline]] char* WriteFull(char* out, int width, bool prefixes, const Real& value) {
    return Write<kDecimals>(out, kDecimals, width, prefixes, value);
}

// The text with kDecimals (2 or 3) decimals by the shortcut (MyStringsShort.h), by the full
// route near a half and outside the shortcut's binades. The value stays where the caller
// stored it: the shortcut reads its bits there and the full route gets its address.
template <int kDecimals>
inline char* WriteShort(char* out, int width, bool prefixes, const Real& value) {
    std::uint64_t significand = 0;
    unsigned signExponent = 0;
    Short::BitsOf(value, significand, signExponent);
    if (char* end = Short::Write<kDecimals>(out, width, prefixes, significand, signExponent)) return end;
    return WriteFull<kDecimals>(out, width, prefixes, value);
}

// The text at [out, end) with separator in place of its '.': none without decimals, and the zero
// text keeps its own.
char* WithSeparator(char* out, char* end, char separator) {
    const std::string_view text(out, static_cast<std::size_t>(end - out));
    if (text == std::string_view(kZeroText).substr(0, text.size())) return end;
    if (const std::size_t point = text.rfind('.'); point != std::string_view::npos) out[point] = separator;
    return end;
}

}  // namespace

// Another separator than '.' is put in place afterwards, out of the way of the text with '.'.
char* WriteFloatToEng(char* out, int decimals, int width, bool prefixes, Real value, char separator) {
    if (separator != '.')
        return WithSeparator(out, WriteFloatToEng(out, decimals, width, prefixes, value, '.'), separator);
    switch (decimals) {
        case 2: return WriteShort<2>(out, width, prefixes, value);
        case 3: return WriteShort<3>(out, width, prefixes, value);
        default: return Write<kAnyDecimals>(out, decimals, width, prefixes, value);
    }
}

char* WriteFloatToEngFull(char* out, int decimals, int width, bool prefixes, Real value, char separator) {
    if (separator != '.')
        return WithSeparator(out, WriteFloatToEngFull(out, decimals, width, prefixes, value, '.'), separator);
    switch (decimals) {
        case 2: return Write<2>(out, 2, width, prefixes, value);
        case 3: return Write<3>(out, 3, width, prefixes, value);
        default: return Write<kAnyDecimals>(out, decimals, width, prefixes, value);
    }
}

void AppendFloatToEng(std::string& out, int decimals, int width, bool prefixes, Real value, char separator) {
    constexpr int kLocalWidth = 64;
    if (width <= kLocalWidth) {
        char buffer[kLocalWidth + kTextRoom];
        const char* end = WriteFloatToEng(buffer, decimals, width, prefixes, value, separator);
        out.append(buffer, static_cast<std::size_t>(end - buffer));
        return;
    }
    std::string buffer(static_cast<std::size_t>(width) + kTextRoom, ' ');
    const char* end = WriteFloatToEng(buffer.data(), decimals, width, prefixes, value, separator);
    out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

std::string FloatToEng(int decimals, int width, bool prefixes, Real value, char separator) {
    std::string out;
    AppendFloatToEng(out, decimals, width, prefixes, value, separator);
    return out;
}

}  // namespace MyStrings