// SPDX-License-Identifier: MIT
// The 64 x 64-bit products: both forms against known products and each other, and the
// shifts and the rounding built on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "U128.h"

namespace {

using Int128::MulRoundHalfEven;
using Int128::MulShift;
using Int128::MulWide;
using Int128::MulWidePortable;
using Int128::Wide;

// Checks the 128-bit product as two 64-bit halves, then the shift and the half-to-even rounding of
// such products. Hand-worked cases pin the carries and ties, and where the compiler has a 128-bit
// integer, random operands are compared with its exact result. The portable multiplication is
// called directly, so it is tested whichever form MulWide uses.
constexpr std::uint64_t kMax = ~0ULL;

TEST(U128, ProductsHaveBothHalves) {
    struct Case {
        std::uint64_t a, b;
        Wide product;
    };
    const Case cases[] = {
        {0, kMax, {0, 0}},
        {1, kMax, {0, kMax}},
        {1ULL << 63, 2, {1, 0}},
        {kMax, kMax, {kMax - 1, 1}},                                              // 2^128 - 2^65 + 1
        {0xffffffff00000001ULL, 0xffffffffULL, {0xfffffffeULL, 0x1ffffffffULL}},  // carries out of the middle
        {0x123456789abcdef0ULL, 0xfedcba9876543210ULL, {0x121fa00ad77d7422ULL, 0x236d88fe5618cf00ULL}},
    };
    for (const Case& c : cases) {
        // The swapped operands must give the same halves, which exercises the cross terms in the
        // other order.
        for (const Wide p : {MulWide(c.a, c.b), MulWidePortable(c.a, c.b), MulWide(c.b, c.a)}) {
            EXPECT_EQ(p.hi, c.product.hi) << c.a << " * " << c.b;
            EXPECT_EQ(p.lo, c.product.lo) << c.a << " * " << c.b;
        }
    }
}

// The exact quotient and its rounding, from the compiler's 128-bit type.
TEST(U128, PortableFormMatchesTheNativeOne) {
#if defined(__SIZEOF_INT128__)
    {
        using Int128::U128;
        // The fixed seed repeats the same operands on every run, so a reported failure can be
        // reproduced.
        std::mt19937_64 rng(20240601);
        for (int i = 0; i < 100000; ++i) {
            // Mixed magnitudes: some operands with only a few low bits set.
            const std::uint64_t a = rng() >> (rng() % 64);
            const std::uint64_t b = rng() >> (rng() % 64);
            const U128 p = static_cast<U128>(a) * b;
            const Wide w = MulWidePortable(a, b);
            ASSERT_EQ(w.hi, static_cast<std::uint64_t>(p >> 64)) << a << " * " << b;
            ASSERT_EQ(w.lo, static_cast<std::uint64_t>(p)) << a << " * " << b;
            // Shifts run from 64 to 127: at least 64 so that the result fits 64 bits, and below
            // 128 because a full-width shift is undefined.
            const int shift = 64 + static_cast<int>(rng() % 64);
            ASSERT_EQ(MulShift(a, b, shift), static_cast<std::uint64_t>(p >> shift)) << a << " * " << b;
            // Runs from 1 to 64, since a shift of 0 would make the half below shift by -1.
            const int roundShift = 1 + static_cast<int>(rng() % 64);
            if ((p >> roundShift) >> 64 != 0) continue;  // quotient beyond 64 bits
            const auto q = static_cast<std::uint64_t>(p >> roundShift);
            // The bits shifted out. The cast comes before the shift because shifting a 64-bit q by
            // 64 would be undefined.
            const U128 rest = p - (static_cast<U128>(q) << roundShift);
            const U128 half = static_cast<U128>(1) << (roundShift - 1);
            // For a product of 5 and a shift of 1, q is 2 and rest equals half, so the even 2
            // stays; a product of 3 gives q = 1, which is odd and goes up to 2.
            const std::uint64_t expected = q + ((rest > half || (rest == half && (q & 1) != 0)) ? 1 : 0);
            ASSERT_EQ(MulRoundHalfEven(a, b, roundShift), expected)
                << a << " * " << b << " >> " << roundShift;
        }
    }
#else
    GTEST_SKIP() << "no 128-bit integer type";
#endif
}

TEST(U128, RoundingTakesHalvesToEven) {
    struct Case {
        std::uint64_t a, b;
        int shift;
        std::uint64_t rounded;
    };
    const Case cases[] = {
        {3, 1, 1, 2},                        // 1.5
        {5, 1, 1, 2},                        // 2.5
        {7, 1, 2, 2},                        // 1.75
        {9, 1, 3, 1},                        // 1.125
        {1ULL << 63, 3, 64, 2},              // 1.5 at the widest shift
        {1ULL << 63, 5, 64, 2},              // 2.5
        {(1ULL << 63) + 1, 5, 64, 3},        // just above 2.5
        {kMax, kMax, 64, kMax - 1},          // 2^64 - 2 + 2^-64
        {kMax, 1ULL << 63, 64, 1ULL << 63},  // 2^63 - 2^-1: a tie, to the even 2^63
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulRoundHalfEven(c.a, c.b, c.shift), c.rounded) << c.a << " * " << c.b;
}

}  // namespace
