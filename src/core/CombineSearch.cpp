// SPDX-License-Identifier: MIT
// Combine::Search: the combinations whose value lies in a window around the target, found by
// walking the sorted values. Every topology's value rises with each of its parts, so for a
// prefix (a, or a <= b) the partners within the window form one run of the sorted values, and
// that run moves down as the prefix grows. The walks steer by the values in double (a few
// units in the last place from the real value) over a window widened by far more than that and
// than the single's rounding; the exact value (Combine::Value, Combine::Error) decides each
// candidate, so the result is SearchEvery's.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <utility>

#include "Combine.h"
#include "Extended.h"

namespace Combine {
namespace {

double Par(double a, double b) { return a * b / (a + b); }

// The floats of one sign as ordered integers.
std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
float FromBits(std::uint32_t u) {
    float f = 0;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Error(value, target), an overflow taken as above every bound.
float ErrorOrInfinity(float value, float target) {
    try {
        return Error(value, target);
    } catch (const Extended::Fault&) {
        return std::numeric_limits<float>::infinity();
    }
}

// The window of values in double, around every float value whose error lies within +-bound (an
// interval: the error rises with the value), widened past the rounding of the doubles, of the
// extended real and of the single it is stored into.
struct Window {
    double lo, hi;
    float first = 0, last = 0;  // the floats within the bound: from first to last
};

Window WindowOf(float target, float bound) {
    const std::uint32_t t = Bits(target), top = Bits(std::numeric_limits<float>::max());
    // The smallest float with error >= -bound, the largest with error <= bound.
    std::uint32_t lo = 0, hi = top;
    if (ErrorOrInfinity(0.0f, target) < -bound) {
        std::uint32_t below = 0, at = t;  // error(below) < -bound <= error(at)
        while (at - below > 1) {
            const std::uint32_t mid = below + (at - below) / 2;
            (ErrorOrInfinity(FromBits(mid), target) < -bound ? below : at) = mid;
        }
        lo = at;
    }
    if (!(ErrorOrInfinity(FromBits(top), target) <= bound)) {
        std::uint32_t at = t, above = top;  // error(at) <= bound < error(above)
        while (above - at > 1) {
            const std::uint32_t mid = at + (above - at) / 2;
            (ErrorOrInfinity(FromBits(mid), target) <= bound ? at : above) = mid;
        }
        hi = at;
    }
    constexpr double kRelative = 0x1p-20, kAbsolute = 0x1p-140;  // denormal singles round absolutely
    return {FromBits(lo) * (1 - kRelative) - kAbsolute, FromBits(hi) * (1 + kRelative) + kAbsolute,
            FromBits(lo), FromBits(hi)};
}

// The joins in double, and the partner c that joins a prefix x into a given value y (the value
// rises with c): the walks compare the partners with these bounds. Their rounding moves the value
// they stand for by a few units in the last place of a double (for x||c, the rounding of x - y
// may move c by up to ulp(x) / (x - y) of it, and the value moves by (x - y) / x of that).
struct Add {
    double operator()(double a, double b) const { return a + b; }
    static double PartnerFor(double x, double y) { return y - x; }
};
struct Parallel {
    double operator()(double a, double b) const { return Par(a, b); }
    // x || c < x for every c.
    static double PartnerFor(double x, double y) {
        return x > y ? x * y / (x - y) : std::numeric_limits<double>::infinity();
    }
};

// Over the prefixes p = from, from + 1, ... whose values prefixOf(p) rise with p, each with the
// partners k from first = (ordered ? p : 0) to the end of v, joined by Partner: visit(p, first,
// kLo, kHi) with [kLo, kHi) the partners within [w.lo, w.hi]. A prefix whose partners all lie
// above the window is visited with kLo = kHi = first and ends the run (the later ones lie above
// too); one whose partners all lie below, with kLo = kHi = m. Returns whether the first prefix
// already lay above (so does every later run that starts higher). Of the prefixes all below, only
// the last is visited. The bounds fall as the prefix rises, so each pointer moves down only: O(m)
// steps a run, plus the visits.
template <class Partner, class PrefixOf, class Visit>
bool Run(const std::vector<double>& v, std::size_t from, bool ordered, PrefixOf prefixOf, const Window& w,
         Visit visit) {
    const std::size_t m = v.size();
    std::size_t kLo = m, kHi = m;
    // The prefixes whose partners all lie below form the run's start: bisected, the last visited.
    std::size_t below = from, start = m;  // below: maybe all below; start: not all below
    while (below < start) {
        const std::size_t mid = below + (start - below) / 2;
        if (v[m - 1] < Partner::PartnerFor(prefixOf(mid), w.lo)) {
            below = mid + 1;
        } else {
            start = mid;
        }
    }
    if (start > from) visit(start - 1, ordered ? start - 1 : 0, m, m);
    for (std::size_t p = start; p < m; ++p) {
        const double x = prefixOf(p), lo = Partner::PartnerFor(x, w.lo), hi = Partner::PartnerFor(x, w.hi);
        const std::size_t first = ordered ? p : 0;
        if (v[first] > hi) {
            visit(p, first, first, first);
            return p == from;
        }
        if (v[m - 1] < lo) {
            visit(p, first, m, m);
            continue;
        }
        kHi = std::max(kHi, first);
        while (kHi > first && v[kHi - 1] > hi) --kHi;
        kLo = std::clamp(kLo, first, kHi);
        while (kLo > first && v[kLo - 1] >= lo) --kLo;
        visit(p, first, kLo, kHi);
    }
    return false;
}

// Every taken combination's indices whose approximate value lies in the window:
// visit(topology, i, j, first, kLo, kHi) with the last part's run [kLo, kHi) of those from first
// (j unused for pairs, i and j for a single).
template <class Visit>
void Walk(const Request& r, const std::vector<double>& v, const Window& w, Visit visit) {
    const std::size_t m = v.size();
    const auto lo = std::lower_bound(v.begin(), v.end(), w.lo) - v.begin();
    const auto hi = std::upper_bound(v.begin(), v.end(), w.hi) - v.begin();
    visit(Topology::Single, 0, 0, 0, static_cast<std::size_t>(lo), static_cast<std::size_t>(hi));
    if (r.parts < 2) return;
    // a <= b: the pair's partner b from a on.
    const auto pairs = [&](Topology t, auto partner) {
        if (!Takes(r.kinds, t)) return;
        Run<decltype(partner)>(
            v, 0, true, [&](std::size_t i) { return v[i]; }, w,
            [&](std::size_t i, std::size_t first, std::size_t kLo, std::size_t kHi) {
                visit(t, i, 0, first, kLo, kHi);
            });
    };
    pairs(Topology::Series2, Add{});
    pairs(Topology::Parallel2, Parallel{});
    if (r.parts < 3) return;
    // a <= b, then c from b on (ordered) or any c.
    const auto triples = [&](Topology t, auto prefix, auto partner, bool ordered) {
        if (!Takes(r.kinds, t)) return;
        for (std::size_t i = 0; i < m; ++i) {
            const bool above = Run<decltype(partner)>(
                v, i, ordered, [&](std::size_t j) { return prefix(v[i], v[j]); }, w,
                [&](std::size_t j, std::size_t first, std::size_t kLo, std::size_t kHi) {
                    visit(t, i, j, first, kLo, kHi);
                });
            if (above) break;
        }
    };
    triples(Topology::Series3, Add{}, Add{}, true);
    triples(Topology::Parallel3, Parallel{}, Parallel{}, true);
    triples(Topology::ParallelSeries, Parallel{}, Add{}, false);
    triples(Topology::SeriesParallel, Add{}, Parallel{}, false);
}

// The value of the indices' parts in double (a single is k, a pair (i, k), three parts (i, j, k)).
double Approx(Topology t, double a, double b, double c) {
    switch (t) {
        case Topology::Single: return c;
        case Topology::Series2: return a + c;
        case Topology::Parallel2: return Par(a, c);
        case Topology::Series3: return a + b + c;
        case Topology::Parallel3: return Par(Par(a, b), c);
        case Topology::ParallelSeries: return Par(a, b) + c;
        case Topology::SeriesParallel: return Par(a + b, c);
    }
    return c;
}

// The parts of the indices: a single is k, a pair (i, k), three parts (i, j, k).
std::array<float, 3> PartsOf(Topology t, const std::vector<float>& f, std::size_t i, std::size_t j,
                             std::size_t k) {
    if (t == Topology::Single) return {f[k], 0, 0};
    if (t <= Topology::Parallel2) return {f[i], f[k], 0};
    return {f[i], f[j], f[k]};
}

// Every combination within +-bound. A value from w.first to w.last is within; their errors are
// kept, a float apart, where the window holds few floats (many combinations share a value).
std::vector<Combination> Within(const Request& r, const std::vector<double>& v, float bound) {
    const Window w = WindowOf(r.target, bound);
    const std::uint32_t base = Bits(w.first), floats = Bits(w.last) - base + 1;
    constexpr std::uint32_t kKept = 1u << 16;
    std::vector<float> errors(floats <= kKept ? floats : 0, std::numeric_limits<float>::quiet_NaN());
    std::vector<Combination> found;
    Walk(r, v, w,
         [&](Topology t, std::size_t i, std::size_t j, std::size_t, std::size_t kLo, std::size_t kHi) {
             for (std::size_t k = kLo; k < kHi; ++k) {
                 Combination c;
                 c.topology = t;
                 c.parts = PartsOf(t, r.values, i, j, k);
                 c.value = Value(t, c.parts);
                 if (!(c.value >= w.first && c.value <= w.last)) continue;
                 const std::uint32_t at = Bits(c.value) - base;
                 if (at < errors.size()) {
                     if (std::isnan(errors[at])) errors[at] = Error(c.value, r.target);
                     c.error = errors[at];
                 } else {
                     c.error = Error(c.value, r.target);
                 }
                 found.push_back(c);
             }
         });
    return found;
}

// The |error| of a combination nearest to the target (by the doubles: an upper bound on the
// smallest |error|, close to it).
float NearError(const Request& r, const std::vector<double>& v) {
    const double target = r.target;
    const std::size_t m = v.size();
    double best = std::numeric_limits<double>::infinity();
    Topology bt = Topology::Single;
    std::size_t bi = 0, bj = 0, bk = 0;
    const auto consider = [&](Topology t, std::size_t i, std::size_t j, std::size_t k) {
        const double d = std::fabs(Approx(t, v[i], v[j], v[k]) - target);
        if (d < best) best = d, bt = t, bi = i, bj = j, bk = k;
    };
    // The window of the target alone: the partners just below and at or above it.
    Walk(r, v, Window{target, target},
         [&](Topology t, std::size_t i, std::size_t j, std::size_t first, std::size_t kLo, std::size_t) {
             if (kLo > first) consider(t, i, j, kLo - 1);
             if (kLo < m) consider(t, i, j, kLo);
         });
    return std::fabs(Error(Value(bt, PartsOf(bt, r.values, bi, bj, bk)), r.target));
}

// What the walks take: values ascending, distinct, finite and above 0; a finite target above 0.
bool Walkable(const Request& r) {
    if (!(r.target > 0) || !std::isfinite(r.target)) return false;
    for (std::size_t i = 0; i < r.values.size(); ++i) {
        if (!(r.values[i] > 0) || !std::isfinite(r.values[i])) return false;
        if (i > 0 && !(r.values[i - 1] < r.values[i])) return false;
    }
    return true;
}

// Raises the fault SearchEvery meets: a value or an error beyond the float range. Each taken
// topology's largest value is the one of its largest parts, and the error rises with the value.
void CheckOverflow(const Request& r) {
    const float top = r.values.back();
    for (const Topology t : kTopologies) {
        if (Parts(t) > std::max(r.parts, 1) || !Takes(r.kinds, t)) continue;
        Error(Value(t, {top, top, top}), r.target);
    }
}

// Whether ShareRank may give other values for the same parts inside Before (the x87's excess
// precision, or a multiply-add contracted otherwise where it is inlined): then each run's order
// is checked against Before.
#if FLT_EVAL_METHOD != 0 || defined(__FP_FAST_FMA)
constexpr bool kSharesMayDiffer = true;
#else
constexpr bool kSharesMayDiffer = false;
#endif

// Orders keys by their bits from low up, keeping the order of keys equal in them: a pass of
// 12 bits at a time, the least significant first.
void RadixSort(std::vector<std::uint64_t>& keys, int low) {
    constexpr int kDigitBits = 12;
    constexpr std::uint64_t kDigits = 1u << kDigitBits;
    std::uint64_t any = 0;
    for (const std::uint64_t k : keys) any |= k;
    std::vector<std::uint64_t> sorted(keys.size());
    for (int shift = low; shift < 64 && (any >> shift) != 0; shift += kDigitBits) {
        std::vector<std::size_t> start(kDigits + 1);
        for (const std::uint64_t k : keys) ++start[((k >> shift) & (kDigits - 1)) + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (const std::uint64_t k : keys) sorted[start[(k >> shift) & (kDigits - 1)]++] = k;
        keys.swap(sorted);
    }
}

// The first n of found in Before's order, in that order. The leading keys, |error| and then the
// number of parts, are packed with the index in one integer; a run of equal keys goes by its
// largest shares' ranks, each worked out once, then the topology and the parts: Before's order.
std::vector<Combination> Ranked(std::vector<Combination> found, std::size_t n) {
    n = std::min(n, found.size());
    constexpr int kIndexBits = 30;
    if (found.size() >> kIndexBits) {  // beyond the packed index: Before alone
        const auto nth = found.begin() + static_cast<std::ptrdiff_t>(n);
        std::partial_sort(found.begin(), nth, found.end(), Before);
        found.erase(nth, found.end());
        return found;
    }
    if (n == 0) return {};
    std::vector<std::uint64_t> keys(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Combination& c = found[i];
        const std::uint64_t lead =
            std::uint64_t{Bits(std::fabs(c.error))} << 2 | std::uint64_t(Parts(c.topology));
        keys[i] = lead << kIndexBits | i;
    }
    const auto lead = [](std::uint64_t k) { return k >> kIndexBits; };
    const auto of = [&](std::uint64_t k) -> const Combination& {
        return found[k & ((1u << kIndexBits) - 1)];
    };
    auto end = keys.end();
    if (n < keys.size()) {
        // The first n, and every other with the lead of the n-th.
        const auto nth = keys.begin() + static_cast<std::ptrdiff_t>(n);
        std::nth_element(keys.begin(), nth, keys.end());
        const std::uint64_t last = lead(*nth);
        end = std::partition(nth, keys.end(), [&](std::uint64_t k) { return lead(k) == last; });
    }
    if (end == keys.end()) {
        RadixSort(keys, kIndexBits);
        end = keys.end();  // a buffer of its own
    } else {
        std::sort(keys.begin(), end);
    }
    std::vector<std::pair<std::int64_t, std::uint64_t>> shares;
    for (auto run = keys.begin(); run != end;) {
        const std::uint64_t key = lead(*run);
        const auto next = std::find_if(run, end, [&](std::uint64_t k) { return lead(k) != key; });
        if (next - run > 1) {
            shares.clear();
            for (auto k = run; k != next; ++k) shares.emplace_back(ShareRank(of(*k)), *k);
            std::sort(shares.begin(), shares.end(), [&](const auto& a, const auto& b) {
                if (a.first != b.first) return a.first < b.first;
                const Combination &ca = of(a.second), &cb = of(b.second);
                if (ca.topology != cb.topology) return ca.topology < cb.topology;
                return ca.parts < cb.parts;
            });
            std::transform(shares.begin(), shares.end(), run, [](const auto& s) { return s.second; });
            if constexpr (kSharesMayDiffer) {
                const auto before = [&](std::uint64_t a, std::uint64_t b) { return Before(of(a), of(b)); };
                if (!std::is_sorted(run, next, before)) std::sort(run, next, before);
            }
        }
        run = next;
    }
    std::vector<Combination> ranked(n);
    std::transform(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n), ranked.begin(), of);
    return ranked;
}

}  // namespace

Result Search(const Request& request) {
    if (!Walkable(request)) return SearchEvery(request);
    Result result;
    if (request.values.empty()) return result;
    CheckOverflow(request);
    result.any = true;
    const std::vector<double> v(request.values.begin(), request.values.end());
    std::vector<Combination> found;
    if (request.error >= 0) found = Within(request, v, request.error);
    if (!found.empty()) {
        result.closest =
            request.best > 0 ? Combination() : *std::min_element(found.begin(), found.end(), Before);
        result.combinations = Ranked(std::move(found), request.best);
        if (!result.combinations.empty()) result.closest = result.combinations.front();
    } else {
        // The combination NearError took lies within its own error.
        const std::vector<Combination> near = Within(request, v, NearError(request, v));
        if (near.empty()) return SearchEvery(request);  // not reached: the walks miss none
        result.closest = *std::min_element(near.begin(), near.end(), Before);
    }
    return result;
}

}  // namespace Combine
