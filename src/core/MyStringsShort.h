// SPDX-License-Identifier: MIT
// The engineering text's shortcut for two and three decimals (MyStrings.h's WriteFloatToEng
// takes it): the rounded digits straight from the value's bits, inline for
// the callers that write many texts (the result lines).
//
// q = round(X) for X = |v| * 10^decimals / scale (the group's extended scale) is the full
// route's result wherever X lies further than its errors from a half: the quotient's
// rounding to extended (a relative 2^-64), the 18-digit rounding (half a unit of the 11th
// decimal of X at most) and the tabled multiplier's floor. X is taken as the 128-bit
// product of the value's significand and a 64-bit multiplier 10^decimals / scale
// (floored), with the 64 bits below X's units point kept; within kTieWindow of a half,
// and outside the binades 2^-59 .. 2^101, the full route decides (Write returns nullptr).
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "Extended.h"
#include "ExtendedGroupTable.h"
#include "LongDivision.h"
#include "MyStringsDetail.h"
#include "U128.h"

namespace MyStrings {
namespace Short {

// The binades by e - kFirstBinadeAboveZeroLimit.
inline constexpr int kBinades = Extended::kLastTabledBinade - Extended::kFirstBinadeAboveZeroLimit + 1;
inline constexpr int kGroups = Extended::kCachedGroups;  // g = Extended::kFirstGroup + 3 * index
// The errors above come to less than 2^27 units of 2^-64 (the multiplier's floor to
// 2^(128 - shift), below 2^24 for the shifts allowed).
inline constexpr std::uint64_t kTieWindow = 1ULL << 29;
inline constexpr int kMinShift = 104;
inline constexpr int kMaxShift = 127;

// 10^decimals / scale as multiplier * 2^-(exponent + 63 - e) for a value of binary exponent e.
struct Scale {
    std::uint64_t multiplier = 0;
    int exponent = 0;
};

// The group index of a value in one binade: below + (significand >= split), as a binade holds
// one group boundary at most (split 0 where it holds none); negative where the binade takes the
// full route.
struct Binade {
    std::uint64_t split = 0;
    int below = -2;
};

// floor(n * 2^k / d) for n >= 1 and d in [2^63, 2^64) with the least k giving a quotient of 64
// bits: k = 127 - b or 128 - b for n of b bits, the first where n * 2^(64 - b) is below d.
constexpr Scale NormalizedQuotient(std::uint64_t n, std::uint64_t d, int exponent) {
    int b = 64;
    while ((n >> (b - 1)) == 0) --b;
    const int k = (n << (64 - b)) >= d ? 127 - b : 128 - b;
    return {LongDivision::ShiftedQuotient(n, k, d).lo, k + exponent};
}

// The group's first value as (exponent, significand), the first group's as the smallest.
constexpr bool FirstValueAtMost(int i, int e, std::uint64_t significand) {
    const Extended::GroupEntry& entry = Extended::kGroupEntries[i];
    if (entry.lowSig == 0) return true;
    const int exponent = entry.lowExp + 63;
    return exponent < e || (exponent == e && entry.lowSig <= significand);
}

// The last group whose first value is not above significand * 2^(e - 63).
constexpr int GroupOf(int e, std::uint64_t significand) {
    int i = 0;
    while (i + 1 < Extended::kTableGroups && FirstValueAtMost(i + 1, e, significand)) ++i;
    return i;
}

struct Tables {
    Scale scale[2][kGroups];  // [decimals - 2][group index]
    Binade binade[kBinades];

    constexpr Tables() : scale{}, binade{} {
        for (int i = 0; i < kGroups; ++i) {
            const Extended::GroupEntry& entry = Extended::kGroupEntries[i];
            std::uint64_t sig = entry.scaleSig;
            int exp = entry.scaleExp;
            while ((sig >> 63) == 0) {
                sig <<= 1;
                --exp;
            }
            scale[0][i] = NormalizedQuotient(100, sig, exp);
            scale[1][i] = NormalizedQuotient(1000, sig, exp);
        }
        for (int e = Extended::kFirstBinadeAboveZeroLimit; e <= Extended::kLastTabledBinade; ++e) {
            Binade& b = binade[e - Extended::kFirstBinadeAboveZeroLimit];
            const int below = GroupOf(e, 1ULL << 63);
            const int above = GroupOf(e, ~0ULL);
            bool usable = above - below <= 1 && above < kGroups;
            for (const Scale(&forDecimals)[kGroups] : scale) {
                for (const int i : {below, above}) {
                    const int shift = forDecimals[i < kGroups ? i : 0].exponent + 63 - e;
                    usable = usable && shift >= kMinShift && shift <= kMaxShift;
                }
            }
            if (!usable) continue;
            b.split = above == below ? 0 : Extended::kGroupEntries[above].lowSig;
            b.below = above - 1;
        }
    }
};

inline constexpr Tables kTables;

// The four-digit text of v (at most 1000) as a word holding it in memory order from its low byte.
inline std::uint64_t DigitWord(std::uint64_t v) {
    std::uint32_t word;
    std::memcpy(&word, detail::kDigits.text[v], 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap32(word);
#endif
    return word;
}

// The text of significand * 2^(e - 63) (signExponent: the x87's sign and biased exponent)
// with kDecimals (2 or 3) decimals, written as WriteFloatToEng writes it with '.' (PutSeparator puts
// another in its place); nullptr where the full route has to write it. out needs the room WriteFloatToEng
// needs.
template <int kDecimals>
inline char* Write(char* out, int width, bool prefixes, std::uint64_t significand, unsigned signExponent) {
    static_assert(kDecimals == 2 || kDecimals == 3, "two or three decimals");
    const Tables& t = kTables;
    const int e = static_cast<int>(signExponent & Extended::kExponentMask) - Extended::kExponentBias;
    const auto slot = static_cast<unsigned>(e - Extended::kFirstBinadeAboveZeroLimit);
    if (slot >= static_cast<unsigned>(kBinades) || (significand >> 63) == 0) return nullptr;
    const Binade& b = t.binade[slot];
    const int i = b.below + static_cast<int>(significand >= b.split);
    if (i < 0) return nullptr;

    // X = p * 2^-shift, kMinShift <= shift <= kMaxShift: the units from the high half, the
    // 64 bits below the units point as fraction (its top bit the half).
    const Scale& sc = t.scale[kDecimals - 2][i];
    const int shift = sc.exponent + 63 - e;
    const Int128::Wide p = Int128::MulWide(significand, sc.multiplier);
    const std::uint64_t fraction = p.hi << (128 - shift) | p.lo >> (shift - 64);
    constexpr std::uint64_t kHalf = 1ULL << 63;
    if (fraction - (kHalf - kTieWindow) < 2 * kTieWindow) return nullptr;
    const std::uint64_t q = (p.hi >> (shift - 64)) + (fraction >> 63);

    // q is below 1001 * 10^kDecimals: the whole part has one to four digits. "WWWW.FF" or
    // "WWWW.FFF" in one word, in memory order from the low byte, then the whole part's
    // leading zeros shifted out.
    constexpr std::uint64_t kScale = kDecimals == 2 ? 100 : 1000;
    const std::uint64_t whole = q / kScale;
    if (whole > 1000) return nullptr;  // not for a value of the binade's groups
    const std::uint64_t part = q - whole * kScale;
    const int digits = 1 + (whole >= 10) + (whole >= 100) + (whole >= 1000);
    constexpr std::uint64_t separator = '.';
    std::uint64_t word = DigitWord(whole) | separator << 32 | DigitWord(part) >> 8 * (4 - kDecimals) << 40;
    word >>= 8 * (4 - digits);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);  // its low byte first in memory
#endif

    // Sign, fill, number and suffix in fixed-size stores, each part overwriting what the one
    // before wrote beyond itself.
    const detail::Suffix& suffix = detail::kSuffixes.suffix[prefixes ? 1 : 0][i];
    const int length = digits + 1 + kDecimals;
    const int bodyLen = length + suffix.length;
    const int fill = width > bodyLen ? width - bodyLen : 0;
    char* o = out;
    *o = '-';  // overwritten by the fill or the number where positive
    o += (signExponent & Extended::kSignBit) >> 15;
    o = detail::WriteFill(o, fill);
    std::memcpy(o, &word, 8);
    o += length;
    std::memcpy(o, suffix.text, sizeof suffix.text);
    return o + suffix.length;
}

// separator in place of the '.' of a text Write wrote, which ends at end: its last '.', as the
// suffix holds none. Apart from Write, which so keeps no register for it.
inline void PutSeparator(char* end, char separator) {
    char* p = end - 1;
    while (*p != '.') --p;
    *p = separator;
}

// The bits of an extended value the caller just stored.
inline void BitsOf(const Extended::Real& value, std::uint64_t& significand, unsigned& signExponent) {
    Extended::StoredBits(value, significand, signExponent);
}

// The x87 bits of a float: normal floats as their extended value; zero, denormals, infinities
// and NaN with an exponent outside the shortcut's binades.
inline void BitsOf(float value, std::uint64_t& significand, unsigned& signExponent) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const unsigned exponent = (bits >> 23) & 0xff;
    significand = static_cast<std::uint64_t>((bits & 0x7fffff) | 0x800000) << 40;
    signExponent = ((bits >> 16) & Extended::kSignBit) | (exponent - 127 + Extended::kExponentBias);
    if (exponent == 0 || exponent == 0xff) signExponent &= Extended::kSignBit;
}

}  // namespace Short
}  // namespace MyStrings
