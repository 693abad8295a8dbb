// SPDX-License-Identifier: MIT
// Divider::Search ends under any bounds, with as many pairs as its walks imply.
//
// Every run lists every pair (MaxErr is the float maximum) and its sink stops the search
// with an exception once the lines pass a cap no case needs, so a walk that never ends
// fails its case instead of hanging the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Divider.h"
#include "Extended.h"
#include "Faults.h"
#include "SearchBounds.h"
#include "SeriesTables.h"

namespace {

using Divider::Variable;

constexpr std::size_t kCap = 100000;

struct Stop {};

struct Outcome {
    std::size_t pairs = 0;  // as returned; 0 after a fault
    std::size_t lines = 0;
    std::string fault;
    bool stopped = false;  // the cap was reached: the walk did not end
};

Outcome RunSearch(Divider::WorkingValues w, Variable v, bool ruFixed, bool rlFixed, std::size_t cap = kCap) {
    w.MaxErr = FLT_MAX;
    Outcome o;
    try {
        o.fault = FaultOf([&] {
            o.pairs = Divider::Search(w, v, {ruFixed, rlFixed}, [&](std::string_view) {
                if (++o.lines > cap) throw Stop{};
            });
        });
    } catch (const Stop&) {
        o.stopped = true;
    }
    return o;
}

// The series values that are finite floats, ascending.
std::vector<float> MakeMembers(std::uint8_t series) {
    std::vector<float> out = SeriesTables::Members(series, -46, 38);
    out.erase(std::remove_if(out.begin(), out.end(), [](float f) { return !(f > 0.0f && std::isfinite(f)); }),
              out.end());
    return out;
}

const std::vector<float>& Members(std::uint8_t series) {
    static const std::vector<float> members[3] = {MakeMembers(0), MakeMembers(1), MakeMembers(2)};
    return members[series];
}

struct Range {
    std::size_t lo, hi;
};

// Values a walk from min evaluates before it passes max (reaches it, unless inclusive):
// the minimum and the members after it. A minimum off the series may count as the member
// just above it, which the first step then skips.
Range WalkLength(std::uint8_t series, float min, float max, bool inclusive) {
    if (!(max > min)) return {1, 1};
    const std::vector<float>& m = Members(series);
    const auto first = std::upper_bound(m.begin(), m.end(), min);
    const auto last =
        inclusive ? std::upper_bound(m.begin(), m.end(), max) : std::lower_bound(m.begin(), m.end(), max);
    const auto between = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, last - first));
    const bool member = std::binary_search(m.begin(), m.end(), min);
    return {member ? between + 1 : between, between + 1};
}

Divider::WorkingValues Values(std::uint8_t series, float min, float max) {
    Divider::WorkingValues w = Divider::DefaultSearchInputs();
    w.Reihe = series;
    w.RuMin = w.RlMin = min;
    w.RuMax = w.RlMax = max;
    w.Ru = w.Rl = std::fabs(min);  // the fixed partner, of the walk's magnitude
    return w;
}

const char* Name(Variable v) { return v == Variable::Tap ? "tap" : v == Variable::Top ? "top" : "bottom"; }

struct Expected {
    Range length;  // values evaluated
    bool overflows;
};

void ExpectWalk(const Outcome& o, const Expected& e) {
    if (e.overflows) {
        EXPECT_EQ(o.fault, "Floating point overflow");
    } else {
        EXPECT_EQ(o.fault, "");
        EXPECT_EQ(o.pairs, o.lines);
    }
    EXPECT_GE(o.lines, e.length.lo);
    EXPECT_LE(o.lines, e.length.hi);
}

TEST(SearchTermination, WalksEndWithTheirImpliedPairCounts) {
    for (std::uint8_t series : {0, 1, 2}) {
        for (const Bounds& b : kBounds) {
            for (Variable v : {Variable::Tap, Variable::Top, Variable::Bottom}) {
                SCOPED_TRACE(testing::Message()
                             << "E" << (6 << series) << " " << b.min << " .. " << b.max << " " << Name(v));
                Divider::WorkingValues w = Values(series, b.min, b.max);
                // Equal voltages keep every computed voltage finite however far apart the
                // resistors are, so only a step beyond the float range can overflow.
                if (b.overflowsAt) w.Uh = w.Ul = w.Um;
                const bool inclusive = v == Variable::Bottom;
                const Expected ru{WalkLength(series, b.min, b.max, false), b.overflowsBefore};
                const Expected rl{WalkLength(series, b.min, b.max, inclusive),
                                  inclusive ? b.overflowsAt : b.overflowsBefore};

                const Outcome upper = RunSearch(w, v, false, true);
                const Outcome lower = RunSearch(w, v, true, false);
                const Outcome both = RunSearch(w, v, false, false);
                const Outcome fixed = RunSearch(w, v, true, true);
                ASSERT_FALSE(upper.stopped || lower.stopped || both.stopped);
                EXPECT_EQ(fixed.fault, "");
                EXPECT_EQ(fixed.pairs, 1u);
                ExpectWalk(upper, ru);
                ExpectWalk(lower, rl);
                // The upper walk runs first, and fully for each lower value.
                if (ru.overflows) {
                    EXPECT_EQ(both.fault, "Floating point overflow");
                    EXPECT_EQ(both.lines, upper.lines);
                } else {
                    EXPECT_EQ(both.fault, rl.overflows ? "Floating point overflow" : "");
                    EXPECT_EQ(both.lines, upper.lines * lower.lines);
                    if (!rl.overflows) {
                        EXPECT_EQ(both.pairs, both.lines);
                    }
                }
            }
        }
    }
}

// Minima among the float denormals, where the stored step beyond a value can round back
// onto it (1e-45 is the smallest float; E24 stalls up to 5.04e-44). The walk must still end,
// within the members of its two decades and one step per float it crosses.
TEST(SearchTermination, DenormalMinimaEnd) {
    const struct {
        std::uint8_t series;
        float min, max;
    } cases[] = {
        {0, 1e-45f, 1e-43f}, {1, 3e-45f, 1e-43f},   {2, 1e-45f, 1e-43f},
        {2, 3e-44f, 1e-42f}, {2, 5.1e-44f, 6e-44f},
    };
    for (const auto& c : cases) {
        for (Variable v : {Variable::Tap, Variable::Top, Variable::Bottom}) {
            SCOPED_TRACE(testing::Message()
                         << "E" << (6 << c.series) << " " << c.min << " .. " << c.max << " " << Name(v));
            const Divider::WorkingValues w = Values(c.series, c.min, c.max);
            const double ulp = std::numeric_limits<float>::denorm_min();
            const auto floats = static_cast<std::size_t>((double(c.max) - c.min) / ulp) + 1;
            for (const auto& [ruFixed, rlFixed] : {std::pair{false, true}, std::pair{true, false}}) {
                const Outcome o = RunSearch(w, v, ruFixed, rlFixed, 10000);
                EXPECT_FALSE(o.stopped) << "the walk from " << c.min << " does not end";
                if (o.stopped) continue;
                EXPECT_EQ(o.fault, "");
                EXPECT_LE(o.pairs, 3 * 24 + floats);
            }
        }
    }
}

}  // namespace
