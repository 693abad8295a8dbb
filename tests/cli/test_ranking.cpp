// SPDX-License-Identifier: MIT
// vardin-cli's ranking against a stable sort of the pairs in the search's order: by |deviation| or by
// total_ohm as the rows print it, ties in the search's order, past the 32 bits of a record's order,
// merged from chunks, with a limit and with a bound on the records kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Ranking.h"
#include "Results.h"

namespace {

using Cli::Order;
using Cli::Ranking;
using Divider::PairValues;

PairValues Pair(float rl, float ru, float deviation) {
    PairValues p;
    p.rl = rl;
    p.ru = ru;
    p.deviation = deviation;
    return p;
}

// total_ohm's text as (exponent of its first digit, its digits without leading or trailing zeros).
std::pair<long, std::string> Normalized(const std::string& text) {
    std::string digits;
    long point = 0, exponent = 0;
    bool seenPoint = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            seenPoint = true;
        } else {
            digits += text[i];
            point += !seenPoint;
        }
    }
    if (i < text.size()) exponent = std::stol(text.substr(i + 1));
    const std::size_t first = digits.find_first_not_of('0');
    digits = digits.substr(first);
    point -= static_cast<long>(first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return {point + exponent, digits};
}

bool TotalBelow(const PairValues& a, const PairValues& b) {
    const auto x = Normalized(Results::DecimalSum(Results::Shortest(a.rl), Results::Shortest(a.ru)));
    const auto y = Normalized(Results::DecimalSum(Results::Shortest(b.rl), Results::Shortest(b.ru)));
    return x < y;  // both positive: the first digit's place, then the digits
}

std::vector<PairValues> Expected(std::vector<PairValues> pairs, Order order, std::size_t limit) {
    std::stable_sort(pairs.begin(), pairs.end(), [order](const PairValues& a, const PairValues& b) {
        return order == Order::Error ? std::fabs(a.deviation) < std::fabs(b.deviation) : TotalBelow(a, b);
    });
    if (pairs.size() > limit) pairs.resize(limit);
    return pairs;
}

std::vector<PairValues> Ranked(Ranking& r) {
    std::vector<PairValues> out;
    r.ForEach([&](const PairValues& p) { out.push_back(p); });
    return out;
}

// Pairs with ties of both keys: few deviations, E-series-like values whose sums coincide.
std::vector<PairValues> TiedPairs(std::size_t n, unsigned seed) {
    const float values[] = {1.0f, 1.1f, 1.2f, 1.3f, 1.8f, 2.0f, 2.2f, 3.3f, 4.7f, 10.0f, 1.9f, 0.1f};
    const float deviations[] = {0.0f, 0.25f, -0.25f, 0.5f, -0.125f};
    std::mt19937 rng(seed);
    std::vector<PairValues> pairs;
    for (std::size_t i = 0; i < n; ++i) {
        pairs.push_back(Pair(values[rng() % std::size(values)], values[rng() % std::size(values)],
                             deviations[rng() % std::size(deviations)]));
    }
    return pairs;
}

bool Same(const std::vector<PairValues>& a, const std::vector<PairValues>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.rl == y.rl && x.ru == y.ru && x.deviation == y.deviation;
           });
}

constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;

// The order's 32 bits wrap within the pairs (a sorted search past 2^32 pairs): the same order,
// ties in the search's, with every pair kept and with the best few, added one by one or merged
// from chunks.
TEST(Ranking, PastTheOrdersThirtyTwoBits) {
    const std::vector<PairValues> pairs = TiedPairs(200, 7);
    const std::size_t none = std::numeric_limits<std::size_t>::max();
    for (const Order order : {Order::Error, Order::Total}) {
        for (const std::size_t limit : {none, std::size_t{5}, std::size_t{150}}) {
            for (const std::uint64_t first : {std::uint64_t{0}, kWrap - 3, kWrap - 150, 3 * kWrap - 1}) {
                SCOPED_TRACE(std::to_string(int(order)) + " limit " + std::to_string(limit) + " first " +
                             std::to_string(first));
                Ranking one(order, limit, std::numeric_limits<std::uint64_t>::max(), first);
                for (const PairValues& p : pairs) one.Add(p);
                EXPECT_TRUE(Same(Ranked(one), Expected(pairs, order, limit)));
                Ranking merged(order, limit, std::numeric_limits<std::uint64_t>::max(), first);
                for (std::size_t at = 0; at < pairs.size(); at += 37) {
                    Ranking chunk(order, limit);
                    for (std::size_t i = at; i < std::min(pairs.size(), at + 37); ++i) chunk.Add(pairs[i]);
                    merged.Merge(chunk);
                }
                EXPECT_TRUE(Same(Ranked(merged), Expected(pairs, order, limit)));
            }
        }
    }
}

// total_ohm is the exact sum of the two shortest texts: 1.3 + 1.8 and 1.1 + 2 tie (their binary
// sums do not) and stay in the search's order, as do sums apart by less than a float's rounding or
// whose terms lie many decades apart.
TEST(Ranking, ByTheTotalAsPrinted) {
    // Deviations from 100 up name them.
    std::vector<PairValues> pairs = {
        Pair(1.3f, 1.8f, 100),
        Pair(1.1f, 2.0f, 101),
        Pair(1.2f, 1.9f, 102),
        Pair(3.0f, 0.1f, 103),
        Pair(1.0f, 2.1f, 104),
        Pair(1e-30f, 1.0f, 105),
        Pair(1.0f, 2e-30f, 106),
        Pair(1.0f, 1e-30f, 107),
        Pair(3e30f, 1e-20f, 108),
        Pair(3e30f, 2e-20f, 109),
        Pair(1.0000001f, 1.0f, 110),
        Pair(1.0f, 1.0000001f, 111),
        Pair(2.0f, 0.0000001f, 112),
        Pair(1e-40f, 1e-40f, 113),
        Pair(2e-40f, 1e-45f, 114),
        Pair(3.4e38f, 3.4e38f, 115),
        Pair(3.4e38f, 1e-45f, 116),
        Pair(3.4e38f, 2e-45f, 117),
        // No term in common, terms 15 decades apart: 1e10 + 1e-5 above 5e9 + 5e9.
        Pair(1e10f, 1e-5f, 118),
        Pair(5e9f, 5e9f, 119),
        Pair(2e9f, 8e9f, 120),
        Pair(1e-5f, 1e10f, 121),
        Pair(3e9f, 7e9f, 122),
        Pair(9.99999e9f, 1e4f, 123),
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> any(0.5f, 4.0f);
    for (int i = 0; i < 300; ++i) {
        const float a = any(rng), b = std::nextafter(a, 10.0f);
        pairs.push_back(Pair(a, 4.0f - a, 0));
        pairs.push_back(Pair(b, 4.0f - b, 0));
    }
    const std::vector<PairValues> ties = TiedPairs(400, 3);
    pairs.insert(pairs.end(), ties.begin(), ties.end());
    Ranking r(Order::Total, std::numeric_limits<std::size_t>::max());
    for (const PairValues& p : pairs) r.Add(p);
    const std::vector<PairValues> got = Ranked(r);
    EXPECT_TRUE(Same(got, Expected(pairs, Order::Total, pairs.size())));
    // The first tie, in the search's order.
    const auto at = [&](float deviation) {
        return std::find_if(got.begin(), got.end(),
                            [&](const PairValues& p) { return p.deviation == deviation; });
    };
    EXPECT_LT(at(100), at(101));
    EXPECT_LT(at(101), at(102));
    EXPECT_LT(at(102), at(103));
    EXPECT_LT(at(103), at(104));
    EXPECT_LT(at(119), at(120));
    EXPECT_LT(at(122), at(118));
    EXPECT_LT(at(118), at(121));
}

// A bound on the records: Full at the first pair past it, kept one by one or merged (merged() the
// chunk's pairs taken before it); never with a limit within it.
TEST(Ranking, FullPastTheBound) {
    const std::vector<PairValues> pairs = TiedPairs(100, 5);
    const std::size_t none = std::numeric_limits<std::size_t>::max();
    for (const std::size_t limit : {none, std::size_t{80}}) {
        Ranking one(Order::Error, limit, 60);
        std::size_t added = 0;
        try {
            for (const PairValues& p : pairs) {
                one.Add(p);
                ++added;
            }
        } catch (const Ranking::Full& f) {
            EXPECT_NE(std::string(f.what()).find("--best"), std::string::npos);
        }
        EXPECT_EQ(added, 60u) << limit;
        Ranking merged(Order::Error, limit, 60), chunk(Order::Error, limit), rest(Order::Error, limit);
        for (std::size_t i = 0; i < 50; ++i) chunk.Add(pairs[i]);
        for (std::size_t i = 50; i < 100; ++i) rest.Add(pairs[i]);
        merged.Merge(chunk);
        EXPECT_THROW(merged.Merge(rest), Ranking::Full);
        EXPECT_EQ(merged.merged(), 10u);
        EXPECT_EQ(merged.Kept(), 60u);
    }
    Ranking within(Order::Error, 60, 60);
    for (const PairValues& p : pairs) within.Add(p);
    EXPECT_TRUE(Same(Ranked(within), Expected(pairs, Order::Error, 60)));
}

}  // namespace
