// SPDX-License-Identifier: MIT
// The extended backend gives the x87's bits: its tables match the live x87, MPFR values
// live without the heap, literals and neighbours land where the x87 puts them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Convert.h"
#include "Extended.h"
#include "MyStrings.h"
#include "Resistor.h"

namespace {

using Extended::Real;

struct GroupEntry {
    int g;
    std::uint64_t scaleSig;
    int scaleExp;
    std::uint64_t lowSig;
    int lowExp;
};
constexpr GroupEntry kGroups[] = {
#include "EngTables.inc"
};

#if !VARDIN_EXTENDED_MPFR
struct DecadeEntry {
    int k;
    std::uint64_t sig;
    int exp;
};
constexpr DecadeEntry kDecades[] = {
#include "Decades.inc"
};

// The committed tables are what this x87 computes with glibc's libm (other C libraries'
// expl and log10l differ in the last bit, which is why the backend reads the tables):
// expl for the scales, log10l for the boundaries (the first value on or above each, its
// predecessor below).
#if defined(__GLIBC__)
TEST(Backend, TablesMatchTheLiveX87) {
    constexpr long double kLn10 = 2.302585092994045684017991454684364208L;
    for (const GroupEntry& e : kGroups) {
        volatile long double arg = static_cast<long double>(e.g) * kLn10;
        const long double scale = e.g == 0 ? 1.0L : std::exp(static_cast<long double>(arg));
        EXPECT_EQ(Extended::FromBits(e.scaleSig, e.scaleExp), scale) << e.g;
        if (e.lowSig == 0) continue;
        const long double low = Extended::FromBits(e.lowSig, e.lowExp);
        EXPECT_GE(std::log10(low), e.g) << e.g;
        EXPECT_LT(std::log10(std::nextafter(low, 0.0L)), e.g) << e.g;
    }
    for (const DecadeEntry& e : kDecades) {
        if (e.sig == 0) continue;
        const long double low = Extended::FromBits(e.sig, e.exp);
        EXPECT_GE(std::floor(std::log10(low)), e.k) << e.k;
        EXPECT_LT(std::floor(std::log10(std::nextafter(low, 0.0L))), e.k) << e.k;
    }
}
#endif
#endif

// Beside a group boundary the text follows the x87's logarithm on every backend: just
// below 1000 it already counts as kilo.
TEST(Backend, GroupBoundariesOfTheTables) {
    for (const GroupEntry& e : kGroups) {
        if (e.lowSig == 0 || e.g < -15 || e.g > 30) continue;
        const Real low = Extended::FromBits(e.lowSig, e.lowExp);
        const std::string at = MyStrings::FloatToEng(2, 0, false, low);
        const std::string below = MyStrings::FloatToEng(2, 0, false, Extended::NextTowardZero(low));
        const std::string suffix = e.g == 0 ? "" : "e" + std::to_string(e.g);
        auto endsWith = [](const std::string& s, const std::string& end) {
            return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
        };
        EXPECT_TRUE(endsWith(at, suffix)) << e.g << " " << at;
        if (e.g != 0) {
            EXPECT_FALSE(endsWith(below, suffix)) << e.g << " " << below;
        }
    }
    EXPECT_EQ(MyStrings::FloatToEng(2, 7, true, Extended::NextTowardZero(1000.0L)), "  1.00k");
}

// Literal decimals become the extended value nearest to them, as on the x87, also where
// long double is wider and the literal is rounded twice.
TEST(Backend, LiteralsRoundAsTheirText) {
    std::vector<std::string> texts = {
        "0.1",  "1.05", "1.1",  "1.15", "1.25",  "1.35",  "1.4",
        "1.55", "1.65", "1.7",  "1.85", "1.9",   "2.1",   "2.3",
        "2.45", "2.55", "2.75", "2.85", "3.15",  "3.45",  "3.6",
        "3.75", "4.1",  "4.3",  "4.5",  "4.9",   "5.15",  "5.35",
        "5.85", "5.9",  "6.2",  "6.5",  "7.2",   "7.5",   "7.85",
        "8.4",  "8.65", "9.1",  "9.55", "1e-15", "1e-18", "2.302585092994045684017991454684364208"};
    for (int k = 0; k <= 63; ++k) texts.push_back("1e" + std::to_string(k));
    for (const std::string& text : texts) {
        EXPECT_EQ(Real(std::strtold(text.c_str(), nullptr)), Convert::StrToFloat(text)) << text;
    }
}

// One step on the x87 grid, denormals included.
TEST(Backend, NeighboursOnTheX87Grid) {
    const Real tiny = Extended::DenormMin();
    EXPECT_EQ(Extended::NextUp(Real(0)), tiny);
    EXPECT_EQ(Extended::NextTowardZero(tiny), Real(0));
    EXPECT_EQ(Extended::NextUp(tiny), tiny + tiny);
    EXPECT_EQ(Extended::NextUp(Real(1)), Real(1) + Extended::Ldexp(Real(1), -63));
    EXPECT_EQ(Extended::NextTowardZero(Real(1)), Real(1) - Extended::Ldexp(Real(1), -64));
    EXPECT_EQ(Extended::NextTowardZero(Real(-1)), Real(-1) + Extended::Ldexp(Real(1), -64));
    EXPECT_FALSE(Extended::IsFinite(Extended::NextUp(Extended::Max())));
    // The largest denormal and the smallest normal are neighbours.
    const Real smallestNormal = Extended::Ldexp(Real(1), -16382);
    EXPECT_EQ(Extended::NextUp(Extended::NextTowardZero(smallestNormal)), smallestNormal);
    EXPECT_EQ(smallestNormal - Extended::NextTowardZero(smallestNormal), tiny);
    // Rounding into the denormals happens once, halves to even: 1.5 and 2.5 times the
    // smallest denormal.
    EXPECT_EQ(Extended::Ldexp(Real(3), -16446), tiny + tiny);
    EXPECT_EQ(Extended::Ldexp(Real(5), -16446), tiny + tiny);
    EXPECT_EQ(Extended::Ldexp(Real(1), -16446), Real(0));
}

#if VARDIN_EXTENDED_MPFR
std::size_t g_allocations = 0;
void* CountingAlloc(std::size_t n) {
    ++g_allocations;
    return std::malloc(n);
}
void* CountingRealloc(void* p, std::size_t, std::size_t n) {
    ++g_allocations;
    return std::realloc(p, n);
}
void CountingFree(void* p, std::size_t) { std::free(p); }

// Values and their arithmetic never reach the heap: each value keeps its limbs in itself.
// (MPFR's logarithm and exponential, conversions from double, long double and decimal
// text, and the rounding of results into the denormals use temporaries of their own.)
TEST(Backend, MpfrValuesNeedNoHeap) {
    void* (*oldAlloc)(std::size_t) = nullptr;
    void* (*oldRealloc)(void*, std::size_t, std::size_t) = nullptr;
    void (*oldFree)(void*, std::size_t) = nullptr;
    mp_get_memory_functions(&oldAlloc, &oldRealloc, &oldFree);
    mp_set_memory_functions(CountingAlloc, CountingRealloc, CountingFree);
    g_allocations = 0;
    Real sum = 1;
    for (int i = 1; i <= 1000; ++i) {
        const Real a = Real(i) / Real(7);
        Real b = a;
        b *= Real(1000) * Real(1000);
        sum += a - b / Real(3) + Extended::Fabs(-a) + Extended::Floor(a) + Extended::Ldexp(a, -100);
        sum = sum + Extended::NextUp(sum) - Extended::NextTowardZero(sum);
    }
    const std::size_t arithmetic = g_allocations;
    mp_set_memory_functions(oldAlloc, oldRealloc, oldFree);
    EXPECT_TRUE(Extended::IsFinite(sum));
    EXPECT_EQ(arithmetic, 0u);
}
#endif

}  // namespace
