// SPDX-License-Identifier: MIT
// A row of the divider search bounded by bisection: for a fixed lower resistor the branch's
// voltage is monotone in the upper one, and the upper walk is sorted, so the pairs within the
// error form one run of it and the nearest pair lies where the deviation changes sign. A double
// approximation of the deviation, with a margin that covers its distance from the extended
// arithmetic's, finds where that run may start and end; only what lies there is evaluated exactly.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "BranchVoltage.h"
#include "WorkingValues.h"

namespace Divider {

// The first j of [lo, hi) where holds(j) is true, holds false then true along it; hi where none is.
template <class Holds>
inline std::size_t FirstWhere(std::size_t lo, std::size_t hi, const Holds& holds) {
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (holds(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// The deviation of a row's pairs in double, signed to rise with the upper resistor.
//
// Monotone: each of the branch's operations (Branch::Voltage, then the target's difference) is
// monotone in its operands, and a rounding (to double, or to any fixed format) is monotone, so both
// this approximation g and the search's own deviation, the extended one stored as a float, never
// fall as the upper resistor rises once signed by the direction of the exact formula: with span > 0
// the tap's falls (span rl / (ru + rl)), the top's and the bottom's rise (span ru / rl, -span rl / ru).
//
// The margin: let f be the signed deviation the search works out and K = |target| + |base| + |span|.
// Then |g - f| <= 2^-22 (|f| + K) + 2^-130 for every pair whose stores cannot overflow (Safe):
// - The extended voltage is within 5 ulps (2^-64 each) of the exact formula's value U, the double one
//   within 5 of its own (2^-53, or nearer where the compiler fuses an operation), scaled by the size
//   of the terms, S = |base| + |span| on the tap (its fraction below 1), |base| + |U - base| on the
//   others; and |U| <= |f| + |target| plus as little, so S <= 2 (|f| + K): together below 2^-48 (|f| + K).
// - The voltage's store to a float is off by at most 2^-24 of it, |f| + |target|; the deviation's,
//   from that float less the target in extended, by 2^-24 |f|; g's own difference in double by 2^-53
//   of it; a subnormal store by 2^-150.
// - Together: 2^-23 |f| + 2^-24 |target| + 2^-48 (|f| + K) + 2^-149 <= 2^-22 (|f| + K) + 2^-130.
// Margin(x) takes twice that at |f| = |x|. So for a bound e >= 0 and the run of pairs with
// -e <= f <= e, from L (the first with f >= -e) to H (the first with f > e): the pair at L has
// g >= -e - Margin(e) (where f(L) >= 0, g >= f (1 - 2^-21) - 2^-21 K; where -e <= f(L) < 0, |f| <= e),
// and likewise the pair before H has g <= e + Margin(e). Since g is monotone, the first pair with
// g >= -e - Margin(e) is at or before L, and the first with g > e + Margin(e) at or after H.
template <Variable V>
class RowApproximation {
public:
    explicit RowApproximation(const WorkingValues& w)
        : base_(Branch::Base<V>(double(w.Um), double(w.Ul))),
          span_(Branch::Span<V>(double(w.Uh), double(w.Um), double(w.Ul))),
          target_(V == Variable::Tap   ? w.Um
                  : V == Variable::Top ? w.Uh
                                       : w.Ul),
          sign_((V == Variable::Tap) == (span_ > 0) ? -1.0f : 1.0f),
          k_(std::fabs(target_) + std::fabs(base_) + std::fabs(span_)) {}

    void Row(float rl) { rl_ = rl; }

    // The sign that makes the row's deviations rise with the upper resistor.
    float Sign() const { return sign_; }

    // g: the signed deviation of the pair (ru, the row's lower resistor), approximately.
    double Signed(float ru) const {
        return sign_ * (Branch::Voltage<V>(base_, span_, double(ru), rl_) - target_);
    }

    // How far the search's signed deviation f may lie from g where |f| is about |x|.
    double Margin(double x) const { return 0x1p-21 * (std::fabs(x) + k_) + 0x1p-120; }

    // Whether no store of the row's pairs (upper values from low to high, tolerance tol, |tol| < 1) can
    // overflow: the voltage, its deviation, the tolerance extremes and their spread stay below 1e38.
    bool Safe(float low, float high, float tol) const {
        const double t = std::fabs(double(tol));
        const double scale = (1 + t) / (1 - t);
        const double b = std::fabs(base_), s = std::fabs(span_);
        double u = 0;  // a bound on |voltage| and on either extreme over the row
        if constexpr (V == Variable::Tap) u = b + s;
        if constexpr (V == Variable::Top) u = s * double(high) * scale / rl_ + b;
        if constexpr (V == Variable::Bottom) u = b + s * rl_ * scale / double(low);
        return 2.0 * u * (1 + 0x1p-20) + std::fabs(target_) < 1e38;
    }

private:
    double base_, span_, target_;
    float sign_;
    double k_;
    double rl_ = 1;
};

// Looks at the pairs of a row (upper values upper[0] to upper[n - 1]) that its walk would look at,
// in the walk's order: look(j) evaluates the j-th and notes it where the walk would, lookRange(begin,
// end) does so for those from begin to end - 1. exact(j) is the signed deviation of
// the j-th as the search works it out, without side effects the walk could see. Those are the pairs
// within maxErr that pick keeps (all, the keep nearest, or the first keep) and, with closest, the row's
// first nearest pair, which may replace the walk's closest so far. picks is room for the indices.
template <Variable V, class Exact, class Look, class LookRange>
void LookAtRow(const RowApproximation<V>& a, const float* upper, std::size_t n, float maxErr, bool closest,
               RowPick pick, std::size_t keep, const Exact& exact, const Look& look,
               const LookRange& lookRange, std::vector<std::size_t>& picks) {
    const auto g = [&](std::size_t j) { return a.Signed(upper[j]); };
    // The first pair with g >= c (or g > c, above): at or before the first with f >= c - Margin.
    const auto firstG = [&](double c, bool above) {
        return FirstWhere(0, n, [&](std::size_t j) { return above ? g(j) > c : g(j) >= c; });
    };
    // The first pair of f == v, the k-th's deviation, at or before k.
    const auto plateauStart = [&](std::size_t k, float v) {
        const std::size_t lo = std::min(k, firstG(double(v) - a.Margin(v), false));
        return FirstWhere(lo, k, [&](std::size_t j) { return exact(j) >= v; });
    };
    const double margin = a.Margin(maxErr);
    const std::size_t low = firstG(-double(maxErr) - margin, false);
    const std::size_t high = std::max(low, firstG(double(maxErr) + margin, true));
    // Where the deviation turns from below 0 to 0 or above: the first pair with f >= 0.
    std::size_t zero = n;
    if (closest || pick == RowPick::Nearest) {
        const double m0 = a.Margin(0.0);
        const std::size_t zeroLow = firstG(-m0, false);
        zero = FirstWhere(zeroLow, std::max(zeroLow, firstG(m0, true)),
                          [&](std::size_t j) { return exact(j) >= 0; });
    }
    // The row's first nearest pair: the first at zero, or the first of those with the deviation just
    // below 0 where they are as near (an earlier pair wins a tie).
    std::size_t nearest = n;
    if (closest) {
        if (zero == 0) {
            nearest = 0;
        } else {
            const float below = exact(zero - 1);
            nearest = zero < n && exact(zero) < -below ? zero : plateauStart(zero - 1, below);
        }
    }
    if (pick == RowPick::All) {
        if (nearest < low) look(nearest);
        lookRange(low, high);
        if (nearest >= high && nearest < n) look(nearest);
        return;
    }
    picks.clear();
    if (pick == RowPick::Lowest) {
        for (std::size_t j = low; j < high && picks.size() < keep; ++j) {
            if (std::fabs(exact(j)) <= maxErr) picks.push_back(j);
        }
    } else {
        // The pairs by distance, ties in order: those from zero up one by one, those below it a run of
        // equal deviations at a time (the run's first first), the nearer side first, the lower on a tie.
        std::size_t up = zero;    // the next pair at or above zero
        std::size_t down = zero;  // the end of the next run below it
        float below = 0;
        std::size_t runStart = 0;
        const auto nextRun = [&] {
            if (down == 0) return;
            below = exact(down - 1);
            runStart = plateauStart(down - 1, below);
        };
        nextRun();
        float above = up < n ? exact(up) : 0;
        while (picks.size() < keep && (down > 0 || up < n)) {
            if (down > 0 && (up == n || -below <= above)) {
                if (!(-below <= maxErr)) break;
                for (std::size_t j = runStart; j < down && picks.size() < keep; ++j) picks.push_back(j);
                down = runStart;
                nextRun();
            } else {
                if (!(above <= maxErr)) break;
                picks.push_back(up++);
                if (up < n) above = exact(up);
            }
        }
    }
    if (nearest < n) picks.push_back(nearest);
    std::sort(picks.begin(), picks.end());
    picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
    for (const std::size_t j : picks) look(j);
}

}  // namespace Divider
