// SPDX-License-Identifier: MIT
#include "MyStrings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Convert.h"
#include "Extended.h"
#include "ExtendedGroups.h"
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
// Decimals below 0 count as 0 and above 18 as 18. A zero text wider than its ten
// characters is not padded. Non-finite values give "NAN", "INF" or "-INF", aligned like
// a number without suffix.

namespace MyStrings {
namespace {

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

// ceil(2^p / d) for a quotient below 2^64, by long division in 64 bits (d < 2^62).
constexpr std::uint64_t CeilPow2Over(int p, std::uint64_t d) {
    std::uint64_t q = 0;
    std::uint64_t r = 0;
    for (int i = p; i >= 0; --i) {
        r = 2 * r + (i == p ? 1 : 0);
        if (r >= d) {
            r -= d;
            if (i < 64) q |= 1ULL << i;
        }
    }
    return q + (r != 0 ? 1 : 0);
}

constexpr Reciprocal MakeReciprocal(std::uint64_t d) {
    const int l = CeilLog2(d);
    return {CeilPow2Over(kDividendBits + l, d), kDividendBits + l};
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

// Suffixes of the groups from kSuffixMin to kSuffixMax (made on the fly beyond), and the
// integer digits of n by its exponent.
constexpr int kSuffixMin = -21;
constexpr int kSuffixMax = 33;
constexpr int kSuffixGroups = (kSuffixMax - kSuffixMin) / 3 + 1;

struct Tables {
    Extended::GroupTables groups;
    Suffix suffix[2][kSuffixGroups];  // [prefixes][(g - kSuffixMin) / 3]
    // Integer digits of n in [0.5, 1024) by its exponent -1..10: base, plus one for a
    // significand above `below`, the one just below the power of ten within that binade
    // (all ones where the binade holds none: no significand is above it).
    struct Digits {
        int base;
        std::uint64_t below;
    } digits[12];

    [[gnu::noinline]] Tables() {
        for (int i = 0; i < kSuffixGroups; ++i) {
            suffix[0][i] = MakeSuffix(kSuffixMin + 3 * i, false);
            suffix[1][i] = MakeSuffix(kSuffixMin + 3 * i, true);
        }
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

#if !VARDIN_EXTENDED_MPFR
// The shortcut for two and three decimals on the x87: the rounded digits straight from the
// value's bits. q = round(X) for X = |v| * 10^decimals / scale (the group's extended scale)
// is the full route's result wherever X lies further than its errors from a half: the
// quotient's rounding to extended (a relative 2^-64), the 18-digit rounding (half a unit of
// the 11th decimal of X at most) and the tabled multiplier's floor. X is taken as the
// 128-bit product of the value's significand and a 64-bit multiplier 10^decimals / scale
// (floored), with the 64 bits below X's units point kept; within kTieWindow of a half the
// full route decides.
constexpr int kShortEMin = -59;  // 2^-59 is above the zero limit
constexpr int kShortEMax = 100;  // the cached groups' binary exponents
constexpr int kShortBinades = kShortEMax - kShortEMin + 1;
// The errors above come to less than 2^27 units of 2^-64 (the multiplier's floor to
// 2^(128 - shift), below 2^24 for the shifts allowed).
constexpr std::uint64_t kTieWindow = 1ULL << 29;
constexpr int kShortMinShift = 104;
constexpr int kShortMaxShift = 127;

// 10^decimals / scale as multiplier * 2^-(exponent + 63 - e) for a value with binary exponent e.
struct ShortScale {
    std::uint64_t multiplier;
    int exponent;
};

// The group index of a value in one binade: below below split's significand, above from it
// on (one group boundary in a binade at most); -1 where the binade takes the full route.
struct ShortBinade {
    std::uint64_t split;
    std::int8_t below;
    std::int8_t above;
};

// floor(n * 2^k / d) for d in [2^63, 2^64), k the first giving a quotient of 64 bits.
inline void NormalizedQuotient(std::uint64_t n, std::uint64_t d, std::uint64_t& q, int& k) {
    q = 0;
    k = -64;
    std::uint64_t r = 0;
    for (int bit = 63; (q >> 63) == 0; --bit, ++k) {
        const bool carry = (r >> 63) != 0;
        r = r << 1 | (bit >= 0 ? (n >> bit) & 1 : 0);
        const bool set = carry || r >= d;
        if (set) r -= d;
        q = q << 1 | static_cast<std::uint64_t>(set);
    }
}

struct ShortTables {
    ShortScale scale[2][kSuffixGroups];  // [decimals - 2][group index]
    ShortBinade binade[kShortBinades];   // by e - kShortEMin
    Suffix suffix[2][kSuffixGroups];     // the Tables' own
    std::uint32_t digits[1001];          // 0 .. 1000 as four digits, in memory order

    [[gnu::noinline]] explicit ShortTables(const Tables& t) : scale{}, binade{}, suffix{}, digits{} {
        std::memcpy(suffix, t.suffix, sizeof suffix);
        for (unsigned v = 0; v <= 1000; ++v) {
            const char text[4] = {static_cast<char>('0' + v / 1000), static_cast<char>('0' + v / 100 % 10),
                                  static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
            std::memcpy(&digits[v], text, 4);
        }
        for (int d = 0; d < 2; ++d) {
            for (int i = 0; i < kSuffixGroups; ++i) {
                std::uint64_t sig = 0;
                int exp = 0;
                Extended::Decompose(t.groups.scale[i], sig, exp);  // scale = sig * 2^exp
                int k = 0;
                NormalizedQuotient(kPow10[2 + d], sig, scale[d][i].multiplier, k);
                scale[d][i].exponent = k + exp;
            }
        }
        for (int e = kShortEMin; e <= kShortEMax; ++e) {
            ShortBinade& b = binade[e - kShortEMin];
            const auto groupOf = [&](std::uint64_t sig) {
                const Extended::Grouped n =
                    Extended::GroupOf(t.groups, std::ldexp(static_cast<Real>(sig), e - 63));
                return (n.g - kSuffixMin) / 3;
            };
            const int below = groupOf(1ULL << 63);
            const int above = groupOf(~0ULL);
            std::uint64_t lo = 1ULL << 63;  // the split lies in (lo, hi]
            std::uint64_t hi = ~0ULL;
            if (below == above) {
                hi = lo;
            } else {
                while (hi - lo > 1) {
                    const std::uint64_t mid = lo + (hi - lo) / 2;
                    if (groupOf(mid) == below) {
                        lo = mid;
                    } else {
                        hi = mid;
                    }
                }
            }
            b.split = hi;
            b.below = static_cast<std::int8_t>(below);
            b.above = static_cast<std::int8_t>(above);
            bool usable = above - below <= 1 && below >= 0 && above < kSuffixGroups;
            for (int d = 0; d < 2 && usable; ++d) {
                for (const int i : {below, above}) {
                    const int shift = scale[d][i].exponent + 63 - e;
                    usable = usable && shift >= kShortMinShift && shift <= kShortMaxShift;
                }
            }
            if (!usable) b.below = b.above = -1;
        }
    }
};

inline const ShortTables& GetShortTables() {
    static const ShortTables tables(GetTables());
    return tables;
}
#endif

// The cached suffix of g, or one made into `made`.
inline const Suffix& SuffixOf(const Tables& t, int g, bool prefixes, Suffix& made) {
    const auto i = static_cast<unsigned>(g - kSuffixMin) / 3;  // wraps around below kSuffixMin
    if (g <= kSuffixMax && i < kSuffixGroups) return t.suffix[prefixes ? 1 : 0][i];
    made = MakeSuffix(g, prefixes);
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

constexpr std::size_t kBlankRun = 16;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes exactly count digits of v (below 10^count) backwards, two at a time.
inline char* WriteDigits(char* p, std::uint64_t v, int count) {
    for (; count >= 2; count -= 2) {
        const std::uint64_t next = v / 100;
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (v - 100 * next), 2);
        v = next;
    }
    if (count > 0) *--p = static_cast<char>('0' + v);
    return p;
}

// Writes the digits of v (at most 10000; digits is their count) in one 8-byte store at
// p; the bytes after them are left for the caller to overwrite. Without branches: the
// digit count of a random value is not predictable.
inline void WriteWhole(char* p, std::uint64_t v, int digits) {
    const std::uint64_t hundreds = v / 100;
    const std::uint64_t low = v - 100 * hundreds;
    const std::uint64_t top = hundreds / 100;
    const std::uint64_t mid = hundreds - 100 * top;
    std::uint16_t lowPair;
    std::uint16_t midPair;
    std::memcpy(&lowPair, kDigitPairs + 2 * low, 2);
    std::memcpy(&midPair, kDigitPairs + 2 * mid, 2);
    // Bytes in memory order: three unused, the ten-thousands digit, two pairs; then
    // moved down to the first byte (towards the low bits little-endian, the high ones
    // big-endian).
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    std::uint64_t word = ('0' + top) << 32 | static_cast<std::uint64_t>(midPair) << 16 | lowPair;
    word <<= 8 * (8 - digits);
#else
    std::uint64_t word = ('0' + top) << 24 | static_cast<std::uint64_t>(midPair) << 32 |
                         static_cast<std::uint64_t>(lowPair) << 48;
    word >>= 8 * (8 - digits);
#endif
    std::memcpy(p, &word, 8);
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
    const char separator = Convert::DecimalSeparator();
    const int keep = n.intDigits + decimals;
    if (keep >= kSignificant)
        return WriteAllDigitsText(out, n.d18, n.intDigits, decimals, separator, negative, width, suffix);

    // Half up at the decimals: add half a unit of the last kept digit and truncate.
    const int drop = kSignificant - keep;
    const std::uint64_t q = DivPow10(n.d18 + 5 * kPow10[drop - 1], drop);  // below 1.5e18 < 2^61
    const std::uint64_t whole = DivPow10(q, decimals);  // at most 10000: n rounds below 10^4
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
    if (fill <= static_cast<int>(kBlankRun)) {
        std::memset(p, ' ', kBlankRun);
    } else {
        std::memset(p, ' ', static_cast<std::size_t>(fill));
    }
    p += fill;
    WriteWhole(p, whole, digits);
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
    return LayOut(out, RoundTo18(t, n), decimals, width, n.negative, SuffixOf(t, n.g, prefixes, made));
}

#if !VARDIN_EXTENDED_MPFR
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the x87 targets are little-endian"
#endif

// The text with kDecimals (2 or 3) decimals by the shortcut, by the full route (Write) near a
// half and for the values outside the shortcut's binades.
//
// The value stays where the caller put it: its bits are read from there, and the full route
// gets its address, so the value is never loaded onto the x87 stack and stored again.
template <int kDecimals>
[[gnu::noinline]] char* WriteFull(char* out, int width, bool prefixes, const Real& value) {
    return Write<kDecimals>(out, kDecimals, width, prefixes, value);
}

template <int kDecimals>
inline char* WriteShort(char* out, int width, bool prefixes, const Real& value) {
    const ShortTables& st = GetShortTables();
    // The caller stored the value's ten bytes just before the call: loads within them are
    // forwarded from that store, one reaching past them waits for it. Seen through an
    // unknown pointer the loads keep their sizes (8 and 2 bytes).
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    asm("" : "+r"(bytes));
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const int e = static_cast<int>(signExponent & Extended::kExponentMask) - Extended::kExponentBias;
    const auto slot = static_cast<unsigned>(e - kShortEMin);
    if (slot >= static_cast<unsigned>(kShortBinades) || (significand >> 63) == 0)
        return WriteFull<kDecimals>(out, width, prefixes, value);
    const ShortBinade& b = st.binade[slot];
    const int i = significand >= b.split ? b.above : b.below;
    if (i < 0) return WriteFull<kDecimals>(out, width, prefixes, value);

    // X = p * 2^-shift, 104 <= shift <= 127: the units from the high half, the 64 bits
    // below the units point as fraction (its top bit the half).
    const ShortScale& sc = st.scale[kDecimals - 2][i];
    const int shift = sc.exponent + 63 - e;
    const Int128::Wide p = Int128::MulWide(significand, sc.multiplier);
    const std::uint64_t fraction = p.hi << (128 - shift) | p.lo >> (shift - 64);
    constexpr std::uint64_t kHalf = 1ULL << 63;
    if (fraction - (kHalf - kTieWindow) < 2 * kTieWindow)
        return WriteFull<kDecimals>(out, width, prefixes, value);
    const std::uint64_t q = (p.hi >> (shift - 64)) + (fraction >> 63);

    // q is below 1001 * 10^kDecimals: the whole part has one to four digits.
    constexpr std::uint64_t kScale = kPow10[kDecimals];
    const std::uint64_t whole = q / kScale;
    const std::uint64_t part = q - whole * kScale;
    const int digits = 1 + (whole >= 10) + (whole >= 100) + (whole >= 1000);
    // "WWWW.FF" or "WWWW.FFF" in one word, in memory order from the low byte; then the
    // whole part's leading zeros shifted out.
    const std::uint64_t sep = static_cast<unsigned char>(Convert::DecimalSeparator());
    std::uint64_t word = st.digits[whole] | sep << 32 |
                         static_cast<std::uint64_t>(st.digits[part] >> 8 * (4 - kDecimals)) << 40;
    word >>= 8 * (4 - digits);

    const Suffix& suffix = st.suffix[prefixes ? 1 : 0][i];
    const int length = digits + 1 + kDecimals;
    const int bodyLen = length + suffix.length;
    const int fill = width > bodyLen ? width - bodyLen : 0;
    char* o = out;
    if ((signExponent & Extended::kSignBit) != 0) *o++ = '-';
    if (fill <= static_cast<int>(kBlankRun)) {
        std::memset(o, ' ', kBlankRun);
    } else {
        std::memset(o, ' ', static_cast<std::size_t>(fill));
    }
    o += fill;
    std::memcpy(o, &word, 8);
    o += length;
    std::memcpy(o, suffix.text, sizeof suffix.text);
    return o + suffix.length;
}
#endif

}  // namespace

char* WriteFloatToEng(char* out, int decimals, int width, bool prefixes, Real value) {
    switch (decimals) {
#if !VARDIN_EXTENDED_MPFR
        case 2: return WriteShort<2>(out, width, prefixes, value);
        case 3: return WriteShort<3>(out, width, prefixes, value);
#else
        case 2: return Write<2>(out, 2, width, prefixes, value);
        case 3: return Write<3>(out, 3, width, prefixes, value);
#endif
        default: return Write<kAnyDecimals>(out, decimals, width, prefixes, value);
    }
}

char* WriteFloatToEngFull(char* out, int decimals, int width, bool prefixes, Real value) {
    switch (decimals) {
        case 2: return Write<2>(out, 2, width, prefixes, value);
        case 3: return Write<3>(out, 3, width, prefixes, value);
        default: return Write<kAnyDecimals>(out, decimals, width, prefixes, value);
    }
}

void AppendFloatToEng(std::string& out, int decimals, int width, bool prefixes, Real value) {
    constexpr int kLocalWidth = 64;
    if (width <= kLocalWidth) {
        char buffer[kLocalWidth + kTextRoom];
        const char* end = WriteFloatToEng(buffer, decimals, width, prefixes, value);
        out.append(buffer, static_cast<std::size_t>(end - buffer));
        return;
    }
    std::string buffer(static_cast<std::size_t>(width) + kTextRoom, ' ');
    const char* end = WriteFloatToEng(buffer.data(), decimals, width, prefixes, value);
    out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

std::string FloatToEng(int decimals, int width, bool prefixes, Real value) {
    std::string out;
    AppendFloatToEng(out, decimals, width, prefixes, value);
    return out;
}

}  // namespace MyStrings