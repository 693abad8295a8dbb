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
#if !VARDIN_EXTENDED_MPFR
#include "ExtendedBits.h"
#endif

// Steps of AppendFloatToEng:
//  1. |v| below the long double nearest 1e-18 gives the zero text.
//  2. The group exponent g (a multiple of three) is 3 * floor(floor(log10l |v|) / 3).
//     Inside a table range the group comes from comparisons with powers of 1000;
//     log10l is asked only within a relative 1e-15 of such a power, where its rounding
//     may land on the integer, so the result always equals the one log10l gives.
//  3. n = |v| / expl(g * ln10) rounded once to extended (no division for g = 0); the
//     scale is cached per g with a 128-bit reciprocal, whose product gives the quotient
//     within 2^-127 of its value: that decides the rounding except within that distance
//     of a rounding edge, where the extended division itself is done.
//  4. n is rounded exactly to 18 significant digits (half even), and that digit string
//     is rounded at the requested decimals, a first dropped digit of 5 or more rounding up.
//  5. Sign, left fill to width minus the suffix length, number, suffix: written right to
//     left into one local buffer and appended at once.
//
// On the MPFR backend steps 2 and 3 use the x87's own group boundaries and scales from
// EngTables.inc and MPFR's division; steps 4 and 5 are shared.
//
// Decimals below 0 count as 0 and above 18 as 18. A zero text wider than its ten
// characters is not padded. Non-finite values give "NAN", "INF" or "-INF", aligned like
// a number without suffix.

namespace MyStrings {
namespace {

using Extended::Real;

#if !VARDIN_EXTENDED_MPFR
// Every compiler with an x87 long double has a 128-bit integer.
#define VARDIN_HAS_U128 1
__extension__ typedef unsigned __int128 U128;
#elif defined(__SIZEOF_INT128__) && !VARDIN_PORTABLE_INT128
#define VARDIN_HAS_U128 1
__extension__ typedef unsigned __int128 U128;
#else
#define VARDIN_HAS_U128 0
#endif

// A positive value as significand * 2^(exponent - 63), the significand's top bit set.
struct Parts {
    std::uint64_t significand;
    int exponent;
};

#if !VARDIN_EXTENDED_MPFR

// ---- Values as bits -----------------------------------------------------------
// Everything below works on (significand, exponent) pairs from the extended value's bits
// (ExtendedBits.h). Long double arithmetic is left only in the rare paths: log10l near a
// power of 1000, expl outside the cached groups and the division near a rounding edge.
using Extended::Bits;
using Extended::BitsOf;
using Extended::kExponentBias;
using Extended::kExponentMask;

inline Parts PartsOf(Bits b) {
    return {b.significand, static_cast<int>(b.signExponent & kExponentMask) - kExponentBias};
}
inline Parts PartsOf(const long double& x) { return PartsOf(BitsOf(x)); }

// Orders non-negative values like their magnitudes (zero, denormals and normals).
inline U128 OrderKey(Bits b) {
    return (static_cast<U128>(b.signExponent & kExponentMask) << 64) | b.significand;
}
inline U128 OrderKey(const long double& x) { return OrderKey(BitsOf(x)); }

inline bool IsNonFinite(Bits b) { return (b.signExponent & kExponentMask) == kExponentMask; }
inline bool IsNegative(Bits b) { return (b.signExponent & Extended::kSignBit) != 0; }
// ----------------------------------------------------------------------------------
#endif

#if !VARDIN_EXTENDED_MPFR
constexpr long double kLn10 = 2.302585092994045684017991454684364208L;
#endif
constexpr long double kZeroLimit = 1e-18L;
constexpr char kZeroText[] = "0.00000000";
constexpr int kZeroTextLen = 10;
constexpr int kMaxDecimals = 18;
constexpr int kSignificant = 18;

#if !VARDIN_EXTENDED_MPFR
// Cached group exponents kGMin, kGMin + 3, ..., kGMax.
constexpr int kGMin = -21;
constexpr int kGMax = 33;
constexpr int kGroups = (kGMax - kGMin) / 3 + 1;
// Binary exponents covered by the group table; 2^-60 < 1e-18, 2^101 ~ 2.5e30.
constexpr int kEMin = -60;
constexpr int kEMax = 100;
#endif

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

#if VARDIN_EXTENDED_MPFR
#if !VARDIN_HAS_U128
// The 128-bit product a * b as two 64-bit halves, without a 128-bit type.
struct Wide {
    std::uint64_t hi;
    std::uint64_t lo;
};

inline Wide MulWide(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLo = a & 0xffffffffULL, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xffffffffULL, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xffffffffULL) + (hl & 0xffffffffULL);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xffffffffULL)};
}
#endif

// (a * b) >> shift for 64 <= shift < 128 or shift < 64 with the result below 2^64.
inline std::uint64_t MulShift(std::uint64_t a, std::uint64_t b, int shift) {
#if VARDIN_HAS_U128
    return static_cast<std::uint64_t>((static_cast<U128>(a) * b) >> shift);
#else
    const Wide p = MulWide(a, b);
    if (shift >= 64) return p.hi >> (shift - 64);
    return shift == 0 ? p.lo : (p.hi << (64 - shift)) | (p.lo >> shift);
#endif
}

// significand * scale / 2^shift rounded to an integer, halves to even (54 <= shift <= 64).
inline std::uint64_t MulRoundHalfEven(std::uint64_t significand, std::uint64_t scale, int shift) {
#if VARDIN_HAS_U128
    const U128 product = static_cast<U128>(significand) * scale;
    std::uint64_t d = static_cast<std::uint64_t>(product >> shift);
    const U128 rest = product - (static_cast<U128>(d) << shift);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    d += (rest > half || (rest == half && (d & 1) != 0)) ? 1 : 0;
    return d;
#else
    const Wide p = MulWide(significand, scale);
    std::uint64_t d;
    std::uint64_t rest;
    if (shift == 64) {
        d = p.hi;
        rest = p.lo;
    } else {
        d = (p.hi << (64 - shift)) | (p.lo >> shift);
        rest = p.lo & ((1ULL << shift) - 1);
    }
    const std::uint64_t half = 1ULL << (shift - 1);
    d += (rest > half || (rest == half && (d & 1) != 0)) ? 1 : 0;
    return d;
#endif
}
#endif

inline std::uint64_t DivPow10(std::uint64_t v, int k) {
    if (k == 0) return v;
    // From k = 1 on the shift is at least 65: a 64-bit shift of the product's upper half.
    const Reciprocal& r = kReciprocals.r[k];
#if VARDIN_EXTENDED_MPFR
    return MulShift(v, r.multiplier, r.shift);
#else
    const auto high = static_cast<std::uint64_t>((static_cast<U128>(v) * r.multiplier) >> 64);
    return high >> (r.shift - 64);
#endif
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

#if VARDIN_EXTENDED_MPFR
// The x87's own group boundaries and scales (its log10l and expl are not correctly
// rounded), generated on x86 by tools/eng_tables.
struct GroupEntry {
    int g;
    std::uint64_t scaleSig;  // scale = scaleSig * 2^scaleExp = x87 expl(g * ln10)
    int scaleExp;
    std::uint64_t lowSig;  // smallest value of group g = lowSig * 2^lowExp (0 for the first)
    int lowExp;
};
constexpr GroupEntry kGroupEntries[] = {
#include "EngTables.inc"
};
constexpr int kTableGroups = static_cast<int>(sizeof kGroupEntries / sizeof kGroupEntries[0]);
constexpr int kFirstGroup = kGroupEntries[0].g;

struct Tables {
    Real scale[kTableGroups];
    Real low[kTableGroups];
    Suffix suffix[2][kTableGroups];

    Tables() {
        for (int i = 0; i < kTableGroups; ++i) {
            const GroupEntry& entry = kGroupEntries[i];
            scale[i] = Extended::FromBits(entry.scaleSig, entry.scaleExp);
            low[i] = Extended::FromBits(entry.lowSig, entry.lowExp);
            suffix[0][i] = MakeSuffix(entry.g, false);
            suffix[1][i] = MakeSuffix(entry.g, true);
        }
    }
};
#else
// A cached group scale: its parts and floor(2^191 / significand), which lies in (2^127, 2^128).
struct Scale {
    long double value;  // expl(g * ln10)
    std::uint64_t significand;
    int exponent;
    U128 reciprocal;
};

struct Tables {
    Scale scale[kGroups];       // for g = kGMin + 3 * index
    U128 bandLow[kGroups];      // order keys: below, certainly under 10^g
    U128 bandHigh[kGroups];     // at or above: certainly not under 10^g
    Suffix suffix[2][kGroups];  // [prefixes][index]
    // Index of the smallest cached power of 1000 not below 2^e, for e = kEMin..kEMax;
    // every value in [2^e, 2^(e+1)) lies below the next power of 1000 after it.
    std::int8_t boundary[kEMax - kEMin + 1];
    // Integer digits of n in [0.5, 1024) by its exponent -1..10: base, plus one from the
    // significand on (the power of ten within that binade, if any).
    struct Digits {
        int base;
        std::uint64_t from;
    } digits[12];
    U128 zeroLimit;

    [[gnu::noinline]] Tables() {
        for (int i = 0; i < kGroups; ++i) {
            const int g = kGMin + 3 * i;
            // volatile keeps the compiler from folding expl with its own, differently rounded, math
            volatile long double arg = static_cast<long double>(g) * kLn10;
            Scale& sc = scale[i];
            sc.value = g == 0 ? 1.0L : std::exp(static_cast<long double>(arg));
            const Parts p = PartsOf(sc.value);
            sc.significand = p.significand;
            sc.exponent = p.exponent;
            const U128 top = static_cast<U128>(1) << 127;
            const U128 rest = top % p.significand;
            sc.reciprocal = (top / p.significand) << 64 | ((rest << 64) / p.significand);
            bandLow[i] = OrderKey(sc.value * (1.0L - 1e-15L));
            bandHigh[i] = OrderKey(sc.value * (1.0L + 1e-15L));
            suffix[0][i] = MakeSuffix(g, false);
            suffix[1][i] = MakeSuffix(g, true);
        }
        for (int e = kEMin; e <= kEMax; ++e) {
            const long double low = std::ldexp(1.0L, e);
            int i = 0;
            while (scale[i].value < low) ++i;  // kGMax is above 2^(kEMax + 1)
            boundary[e - kEMin] = static_cast<std::int8_t>(i);
        }
        for (int e = -1; e <= 10; ++e) {
            Digits& d = digits[e + 1];
            d.base = e < 0 ? 0 : e < 4 ? 1 : e < 7 ? 2 : e < 10 ? 3 : 4;
            d.from = ~0ULL;
            for (int k = 1; k <= 3; ++k) {
                const Parts ten = PartsOf(static_cast<long double>(kPow10[k]));
                if (ten.exponent == e) d.from = ten.significand;
            }
        }
        zeroLimit = OrderKey(kZeroLimit);
    }
};
#endif

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

#if !VARDIN_EXTENDED_MPFR
// a / s rounded to nearest, halves to even, as the extended division gives it; false
// within 2^-127 of a rounding edge, where only the division itself can tell.
//
// T = a.significand * reciprocal is below the exact V = a.significand * 2^191 / s by less
// than 2^64, and V / 2^191 lies in (0.5, 2). The 64 bits kept and the tail below them
// come from T; the rounding is certain unless the tail's upper 64 bits are all ones just
// below the half or below the next unit (then V may lie on or beyond that edge). V is
// never a tie itself outside those windows, as T < V.
inline bool Quotient(Parts a, const Scale& s, Parts& q) {
    const auto low64 = [](U128 x) { return static_cast<std::uint64_t>(x); };
    const U128 lo = static_cast<U128>(a.significand) * low64(s.reciprocal);
    const U128 hi = static_cast<U128>(a.significand) * low64(s.reciprocal >> 64);
    const U128 mid = (lo >> 64) + low64(hi);
    const std::uint64_t t1 = low64(mid);
    const std::uint64_t t2 = low64(hi >> 64) + low64(mid >> 64);
    // Quotient in [1, 2): t2 and the tail t1; in (0.5, 1): one bit further down. Selected
    // without a branch, as either case is as likely.
    const bool atLeastOne = a.significand >= s.significand;
    std::uint64_t significand = atLeastOne ? t2 : (t2 << 1 | t1 >> 63);
    const std::uint64_t tail = atLeastOne ? t1 : t1 << 1;  // the top bit is the half
    q.exponent = a.exponent - s.exponent - (atLeastOne ? 0 : 1);
    if (((tail | 1) & 0x7fffffffffffffffULL) == 0x7fffffffffffffffULL) return false;
    significand += tail >> 63;
    if (significand == 0) {  // rounded up to the next power of two
        significand = 1ULL << 63;
        ++q.exponent;
    }
    q.significand = significand;
    return true;
}

#endif

int FloorDiv3(long k) { return static_cast<int>(k >= 0 ? k / 3 : -((-k + 2) / 3)); }

#if !VARDIN_EXTENDED_MPFR
int GroupFromLog(long double magnitude) {
    const long double l = std::log10(magnitude);
    const long k = static_cast<long>(std::floor(l));
    return 3 * FloorDiv3(k);
}

#endif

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

}  // namespace

namespace {

// The text with kDecimals decimals, or with decimalsArg for kAnyDecimals: the call forms
// in use get their digit writing unrolled.
constexpr int kAnyDecimals = -1;

#if VARDIN_EXTENDED_MPFR
template <int kDecimals>
char* Write(char* out, int decimalsArg, int width, bool prefixes, const Real& value) {
    const Real magnitude = Extended::Fabs(value);
    if (magnitude < kZeroLimit) {
        const int len = width < 0 ? 0 : width > kZeroTextLen ? kZeroTextLen : width;
        std::memcpy(out, kZeroText, kZeroTextLen);
        return out + len;
    }
    const bool nan = Extended::IsNan(value);
    const bool negative = !nan && value < 0;
    if (!Extended::IsFinite(magnitude)) {
        const char* body = nan ? "NAN" : "INF";
        const int fill = width > 3 ? width - 3 : 0;
        char* p = out;
        if (negative) *p++ = '-';
        std::memset(p, ' ', static_cast<std::size_t>(fill));
        std::memcpy(p + fill, body, 3);
        return p + fill + 3;
    }
    const int decimals = kDecimals != kAnyDecimals    ? kDecimals
                         : decimalsArg < 0            ? 0
                         : decimalsArg > kMaxDecimals ? kMaxDecimals
                                                      : decimalsArg;

    const Tables& t = GetTables();
    // The table index of the group: first from floor(e * log10 2) for the binary exponent e
    // (78913 / 2^18 ~ log10 2; off by at most one), then moved to the entry whose range
    // holds the magnitude.
    const long scaled = static_cast<long>(Extended::BinaryExponent(magnitude)) * 78913;
    const int decimalExponent =
        static_cast<int>(scaled >= 0 ? scaled / 262144 : -((-scaled + 262143) / 262144));
    int i = (3 * FloorDiv3(decimalExponent) - kFirstGroup) / 3;
    i = std::clamp(i, 0, kTableGroups - 1);
    while (i + 1 < kTableGroups && magnitude >= t.low[i + 1]) ++i;
    while (i > 0 && magnitude < t.low[i]) --i;
    const Real quotient = kGroupEntries[i].g == 0 ? magnitude : magnitude / t.scale[i];
    const Suffix suffix = t.suffix[prefixes ? 1 : 0][i];
    const Parts n{Extended::Significand(quotient), Extended::BinaryExponent(quotient)};

    // n is within a relative 1e-15 of [1, 1000): count its integer digits (0 for n < 1).
    int intDigits = (quotient >= 1.0L) + (quotient >= 10.0L) + (quotient >= 100.0L) + (quotient >= 1000.0L);

    // d18 = n * 10^(18 - intDigits) rounded half even to an integer: 18 significant digits.
    const int shift = 63 - n.exponent;  // 54..64 for n in [0.5, 1024)
    std::uint64_t d18 = MulRoundHalfEven(n.significand, kPow10[kSignificant - intDigits], shift);
#else
template <int kDecimals>
char* Write(char* out, int decimalsArg, int width, bool prefixes, long double value) {
    const Tables& t = GetTables();
    const Bits bits = BitsOf(value);
    const U128 key = OrderKey(bits);  // of the magnitude: the sign bit is not in it
    if (key < t.zeroLimit) {
        const int len = width < 0 ? 0 : width > kZeroTextLen ? kZeroTextLen : width;
        std::memcpy(out, kZeroText, kZeroTextLen);
        return out + len;
    }
    const bool negative = IsNegative(bits);
    if (IsNonFinite(bits)) {
        const char* body = std::isnan(value) ? "NAN" : "INF";
        const int fill = width > 3 ? width - 3 : 0;
        char* p = out;
        if (negative && !std::isnan(value)) *p++ = '-';
        std::memset(p, ' ', static_cast<std::size_t>(fill));
        std::memcpy(p + fill, body, 3);
        return p + fill + 3;
    }
    const int decimals = kDecimals != kAnyDecimals    ? kDecimals
                         : decimalsArg < 0            ? 0
                         : decimalsArg > kMaxDecimals ? kMaxDecimals
                                                      : decimalsArg;
    const Parts magnitude = PartsOf(bits);

    int g;
    const int e = magnitude.exponent;
    if (e >= kEMin && e <= kEMax) {
        const int i = t.boundary[e - kEMin];
        if (key < t.bandLow[i]) {
            g = kGMin + 3 * (i - 1);
        } else if (key >= t.bandHigh[i]) {
            g = kGMin + 3 * i;
        } else {
            g = GroupFromLog(std::fabs(value));
        }
    } else {
        g = GroupFromLog(std::fabs(value));
    }

    Parts n = magnitude;
    Suffix suffix;
    if (g >= kGMin && g <= kGMax) {
        const int i = (g - kGMin) / 3;
        if (g != 0 && !Quotient(magnitude, t.scale[i], n)) n = PartsOf(std::fabs(value) / t.scale[i].value);
        suffix = t.suffix[prefixes ? 1 : 0][i];
    } else {
        n = PartsOf(std::fabs(value) / std::exp(static_cast<long double>(g) * kLn10));
        suffix = MakeSuffix(g, prefixes);
    }

    // n is within a relative 1e-15 of [1, 1000): count its integer digits (0 for n < 1).
    const Tables::Digits& dn = t.digits[n.exponent + 1];
    int intDigits = dn.base + (n.significand >= dn.from);

    // d18 = n * 10^(18 - intDigits) rounded half even to an integer: 18 significant digits.
    // The product is d18 * 2^shift with shift = 63 - exponent in 54..64 (n in [0.5, 1024));
    // moved up by 64 - shift (it stays below 2^124) it has d18 in its upper half and the
    // fraction in its lower one.
    const int up = n.exponent + 1;  // 64 - shift, 0..10
    const U128 product = static_cast<U128>(n.significand) * kPow10[kSignificant - intDigits];
    const auto lo = static_cast<std::uint64_t>(product);
    const auto hi = static_cast<std::uint64_t>(product >> 64);
    std::uint64_t d18 = hi << up | (lo >> 1) >> (63 - up);
    const std::uint64_t fraction = lo << up;
    constexpr std::uint64_t kHalf = 1ULL << 63;
    d18 += (fraction > kHalf || (fraction == kHalf && (d18 & 1) != 0)) ? 1 : 0;
#endif
    if (d18 == kPow10[kSignificant]) {  // 999.99...95 became 1000.0...0
        d18 = kPow10[kSignificant - 1];
        ++intDigits;
    }

    const char separator = Convert::DecimalSeparator();
    const int keep = intDigits + decimals;
    if (keep >= kSignificant)
        return WriteAllDigitsText(out, d18, intDigits, decimals, separator, negative, width, suffix);

    // Half up at the decimals: add half a unit of the last kept digit and truncate.
    const int drop = kSignificant - keep;
    const std::uint64_t q = DivPow10(d18 + 5 * kPow10[drop - 1], drop);  // below 1.5e18 < 2^61
    const std::uint64_t whole = DivPow10(q, decimals);                   // at most 10000: n rounds below 10^4
    // intDigits, or one more where the rounding carried (999.5 -> 1000); at least one.
    const int least = intDigits > 0 ? intDigits : 1;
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

}  // namespace

char* WriteFloatToEng(char* out, int decimals, int width, bool prefixes, Real value) {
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