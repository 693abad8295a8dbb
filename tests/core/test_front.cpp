// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "Front.h"

namespace {

using Front::Point;

// Straight from the definition: a point stays unless another has total <= and |deviation| <.
std::vector<std::size_t> BruteForce(const std::vector<Point>& points) {
    // Holds indices into points, the form in which Front::Indices answers, so the tests can
    // compare the two results directly.
    std::vector<std::size_t> front;
    for (std::size_t i = 0; i < points.size(); ++i) {
        bool beaten = false;
        // The test on beaten ends the scan at the first point that beats i. Twins with equal total
        // and equal |deviation| fail the strict < in both directions, so both stay.
        for (std::size_t j = 0; j < points.size() && !beaten; ++j)
            beaten = j != i && points[j].total <= points[i].total &&
                     std::fabs(points[j].deviation) < std::fabs(points[i].deviation);
        if (!beaten) front.push_back(i);
    }
    // Stability keeps the input order among equal totals: totals 300, 100, 300, 200, all four
    // kept, come out as indices 1, 3, 0, 2.
    std::stable_sort(front.begin(), front.end(),
                     [&points](std::size_t a, std::size_t b) { return points[a].total < points[b].total; });
    return front;
}

TEST(Front, TableAgainstBruteForce) {
    const struct {
        const char* what;
        std::vector<Point> points;
        std::vector<std::size_t> expected;
    } cases[] = {
        {"none", {}, {}},
        {"one", {{100, 0.5}}, {0}},
        {"falling error, all kept", {{100, 0.3}, {200, -0.2}, {300, 0.1}}, {0, 1, 2}},
        {"a larger total with a larger error is beaten", {{100, 0.1}, {200, 0.2}}, {0}},
        {"the sign does not count", {{100, -0.1}, {200, 0.2}, {300, -0.05}}, {0, 2}},
        {"equal total: the smaller error beats", {{100, 0.2}, {100, -0.1}}, {1}},
        {"equal total and |deviation|: both kept", {{100, 0.1}, {100, -0.1}, {100, 0.3}}, {0, 1}},
        {"equal |deviation| at a larger total is not beaten", {{100, 0.1}, {200, -0.1}, {300, 0.2}}, {0, 1}},
        {"zero error ends the front", {{50, 0.4}, {100, 0}, {200, 0}, {300, 0.01}}, {0, 1, 2}},
        {"order of input kept within a total",
         {{300, 0.1}, {100, 0.5}, {300, -0.1}, {200, 0.5}},
         {1, 3, 0, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Front::Indices(c.points), c.expected) << c.what;
        // The reference has to pass the same hand-worked rows, because the random test below has
        // nothing else to compare against.
        EXPECT_EQ(BruteForce(c.points), c.expected) << c.what;
    }
}

// Coarse grids make many ties of total, of |deviation| and of both.
TEST(Front, RandomSetsWithTiesAgainstBruteForce) {
    // A fixed seed makes a failing round number repeatable with the same standard library.
    std::mt19937 random(25);
    for (int round = 0; round < 400; ++round) {
        const int size = std::uniform_int_distribution<int>(1, 60)(random);
        const int totals = std::uniform_int_distribution<int>(1, 12)(random);
        const int errors = std::uniform_int_distribution<int>(1, 8)(random);
        std::vector<Point> points;
        for (int i = 0; i < size; ++i) {
            // The grid size is drawn anew for each round. With totals at 1 all points share one
            // total, so just those with the smallest |deviation| stay; e covers zero and both
            // signs.
            const int t = std::uniform_int_distribution<int>(1, totals)(random);
            const int e = std::uniform_int_distribution<int>(-errors, errors)(random);
            points.push_back({t * 10.0, e * 0.001});
        }
        ASSERT_EQ(Front::Indices(points), BruteForce(points)) << "round " << round;
    }
}

TEST(Front, ErrorFallsAlongTheFront) {
    std::mt19937 random(7);
    std::vector<Point> points;
    for (int i = 0; i < 5000; ++i)
        points.push_back({std::uniform_real_distribution<double>(1, 1e7)(random),
                          std::uniform_real_distribution<double>(-1, 1)(random)});
    const std::vector<std::size_t> front = Front::Indices(points);
    // An empty front would skip the loop below and let the test pass without checking a thing.
    ASSERT_FALSE(front.empty());
    for (std::size_t k = 1; k < front.size(); ++k) {
        // Strict on both counts, although the front may hold equal neighbours: this relies on
        // random doubles not producing twins, which the coarse grids above do on purpose.
        EXPECT_LT(points[front[k - 1]].total, points[front[k]].total);
        EXPECT_GT(std::fabs(points[front[k - 1]].deviation), std::fabs(points[front[k]].deviation));
    }
}

}  // namespace
