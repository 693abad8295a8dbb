// SPDX-License-Identifier: MIT
// The pieces both routes of the engineering text (MyStrings.cpp and the shortcut of
// MyStringsShort.h) write with: the suffixes, the digit texts and the fill.
#pragma once

#include <cstddef>
#include <cstring>

#include "ExtendedGroupTable.h"

namespace MyStrings {
namespace detail {

struct Suffix {
    char text[7] = {};
    unsigned char length = 0;
};

// Suffix text of group exponent g: none for 0, an SI prefix letter, or "e<g>".
constexpr Suffix MakeSuffix(int g, bool prefixes) {
    Suffix s;
    if (g == 0) return s;
    if (prefixes && g >= -18 && g <= 12) {
        constexpr char kLetters[] = "afpnum kMGT";
        s.text[0] = kLetters[(g + 18) / 3];
        s.length = 1;
        return s;
    }
    int i = 0;
    s.text[i++] = 'e';
    if (g < 0) s.text[i++] = '-';
    const int magnitude = g < 0 ? -g : g;  // at most 4951
    int digits = 1;
    for (int m = magnitude; m >= 10; m /= 10) ++digits;
    for (int k = i + digits - 1, m = magnitude; k >= i; --k, m /= 10)
        s.text[k] = static_cast<char>('0' + m % 10);
    s.length = static_cast<unsigned char>(i + digits);
    return s;
}

// The suffixes of the cached groups, [prefixes][index] for g = Extended::kGMin + 3 * index.
struct SuffixTable {
    Suffix suffix[2][Extended::kCachedGroups];
    constexpr SuffixTable() : suffix{} {
        for (int i = 0; i < Extended::kCachedGroups; ++i) {
            suffix[0][i] = MakeSuffix(Extended::kGMin + 3 * i, false);
            suffix[1][i] = MakeSuffix(Extended::kGMin + 3 * i, true);
        }
    }
};
inline constexpr SuffixTable kSuffixes;

// 0 .. 1000 as four digits each, leading zeros included: the last k characters of an entry
// are the k-digit text of a value below 10^k. An entry may be read four bytes from any of its
// characters, into the next entry.
struct DigitTexts {
    char text[1001][4];
    constexpr DigitTexts() : text{} {
        for (int v = 0; v <= 1000; ++v) {
            for (int k = 3, m = v; k >= 0; --k, m /= 10) text[v][k] = static_cast<char>('0' + m % 10);
        }
    }
};
inline constexpr DigitTexts kDigits;

// Fill of up to kBlankRun blanks is one store.
inline constexpr int kBlankRun = 16;

// Writes fill blanks at p, and blanks up to kBlankRun past p; returns the fill's end.
inline char* WriteFill(char* p, int fill) {
    std::memset(p, ' ', kBlankRun);
    if (fill > kBlankRun) std::memset(p, ' ', static_cast<std::size_t>(fill));
    return p + fill;
}

}  // namespace detail
}  // namespace MyStrings
