// SPDX-License-Identifier: MIT
#include "Combine.h"

#include <algorithm>
#include <cmath>

#include "Extended.h"
#include "MyStrings.h"
#include "Results.h"

namespace Combine {
namespace {

using X = Extended::CheckedReal;

// The divisor is a + b, so both must not be 0; Value calls this only for parts its topology joins,
// which keeps the 0 placeholders out.
X Par(X a, X b) { return a * b / (a + b); }

// The columns' decimals and widths: value, error, a part.
constexpr int kValueDecimals = 3, kValueWidth = 8;
constexpr int kErrorDecimals = 2, kErrorWidth = 9;
constexpr int kPartDecimals = 2, kPartWidth = 7;
// Three parts of 7 and the two single spaces between them: 23.
constexpr std::size_t kPartsWidth = 3 * kPartWidth + 2;

// Longer text is returned whole, not cut, so an overlong field pushes the later columns to the
// right.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

const char* Name(Topology t) {
    switch (t) {
        case Topology::Single: return "a";
        case Topology::Series2: return "a+b";
        case Topology::Parallel2: return "a||b";
        case Topology::Series3: return "a+b+c";
        case Topology::Parallel3: return "a||b||c";
        case Topology::ParallelSeries: return "(a||b)+c";
        case Topology::SeriesParallel: return "(a+b)||c";
    }
    return "a";
}

// Ranked packs this count into two bits of its sort key, so it must not exceed 3.
int Parts(Topology t) {
    switch (t) {
        case Topology::Single: return 1;
        case Topology::Series2:
        case Topology::Parallel2: return 2;
        default: return 3;
    }
}

// Kinds are exclusive: Series refuses (a||b)+c although it contains a series join. A topology
// without a case here falls through to false and is never searched.
bool Takes(Kinds kinds, Topology t) {
    switch (t) {
        case Topology::Single: return true;
        case Topology::Series2:
        case Topology::Series3: return kinds == Kinds::Series || kinds == Kinds::Any;
        case Topology::Parallel2:
        case Topology::Parallel3: return kinds == Kinds::Parallel || kinds == Kinds::Any;
        case Topology::ParallelSeries:
        case Topology::SeriesParallel: return kinds == Kinds::Mixed || kinds == Kinds::Any;
    }
    return false;
}

// Intermediate joins stay extended and only the final result is rounded to a single. For example
// {100, 100, 50} as (a||b)+c gives 50 + 50 = 100.
float Value(Topology t, const std::array<float, 3>& p) {
    const X a = p[0], b = p[1], c = p[2];
    switch (t) {
        case Topology::Single: return Extended::Store(a);
        case Topology::Series2: return Extended::Store(a + b);
        case Topology::Parallel2: return Extended::Store(Par(a, b));
        case Topology::Series3: return Extended::Store(a + b + c);
        case Topology::Parallel3: return Extended::Store(Par(Par(a, b), c));
        case Topology::ParallelSeries: return Extended::Store(Par(a, b) + c);
        case Topology::SeriesParallel: return Extended::Store(Par(a + b, c));
    }
    return 0;
}

// Both operands are widened before the subtraction, so the difference is not rounded to a single
// first; 990 against a target of 1000 gives -0.01. The target must not be 0.
float Error(float value, float target) { return Extended::Store((X(value) - X(target)) / X(target)); }

// In series the power divides as the resistances, so the largest part takes most; in parallel as
// their reciprocals, so the smallest does. 100 and 300 give 0.75 either way.
double LargestShare(const Combination& c) {
    const double a = c.parts[0], b = c.parts[1], r = c.parts[2];
    switch (c.topology) {
        case Topology::Single: return 1.0;
        case Topology::Series2: return std::max(a, b) / (a + b);
        case Topology::Parallel2: return (1 / std::min(a, b)) / (1 / a + 1 / b);
        case Topology::Series3: return std::max({a, b, r}) / (a + b + r);
        case Topology::Parallel3: return (1 / std::min({a, b, r})) / (1 / a + 1 / b + 1 / r);
        case Topology::ParallelSeries: {
            // One current through c and the pair; the pair's share split as 1/a : 1/b.
            const double p = a * b / (a + b), pair = p / (p + r);
            // p / min(a, b) is the smaller resistor's share within the pair. With a = 100, b =
            // 300, c = 25: p = 75, pair = 0.75, so c takes 0.25 and a takes 0.75 * 75 / 100 =
            // 0.5625.
            return std::max({r / (p + r), pair * p / std::min(a, b)});
        }
        case Topology::SeriesParallel: {
            // One voltage across c and the pair; the pair's share split as a : b.
            const double s = a + b, total = 1 / r + 1 / s;
            return std::max({(1 / r) / total, (1 / s) * (std::max(a, b) / s) / total});
        }
    }
    return 1.0;
}

// A share is at most 1, so the rank is about 2^40 at most and fits easily. Comparing integers
// keeps the order transitive, which a tolerance on doubles would not.
std::int64_t ShareRank(const Combination& c) { return std::llround(std::ldexp(LargestShare(c), 40)); }

// The sign of the error is ignored, so equal misses above and below the target tie here. Ranked
// rebuilds this same order from packed keys, so a change to the criteria must be made in both.
bool Before(const Combination& a, const Combination& b) {
    const float ea = std::fabs(a.error), eb = std::fabs(b.error);
    if (ea != eb) return ea < eb;
    const int pa = Parts(a.topology), pb = Parts(b.topology);
    if (pa != pb) return pa < pb;
    const std::int64_t sa = ShareRank(a), sb = ShareRank(b);
    if (sa != sb) return sa < sb;
    if (a.topology != b.topology) return a.topology < b.topology;
    return a.parts < b.parts;
}

// Time grows with the cube of the number of values when three parts are allowed. Search falls back
// to this for requests its walks cannot take, such as unsorted values.
Result SearchEvery(const Request& request) {
    Result result;
    const std::vector<float>& v = request.values;
    const std::size_t m = v.size();
    const auto consider = [&](Topology t, float a, float b, float c) {
        Combination k;
        k.topology = t;
        k.parts = {a, b, c};
        k.value = Value(t, k.parts);
        k.error = Error(k.value, request.target);
        // The first candidate is taken unconditionally: a default Combination has error 0 and
        // would otherwise outrank nearly everything.
        if (!result.any || Before(k, result.closest)) result.closest = k;
        result.any = true;
        if (std::fabs(k.error) <= request.error) result.combinations.push_back(k);
    };
    for (std::size_t i = 0; i < m; ++i) {
        consider(Topology::Single, v[i], 0, 0);
        if (request.parts < 2) continue;
        // Starting at i lets a value pair with itself and lists a+b without also listing b+a.
        for (std::size_t j = i; j < m; ++j) {
            if (Takes(request.kinds, Topology::Series2)) consider(Topology::Series2, v[i], v[j], 0);
            if (Takes(request.kinds, Topology::Parallel2)) consider(Topology::Parallel2, v[i], v[j], 0);
            if (request.parts < 3) continue;
            // In the mixed topologies c is not interchangeable with a and b, so k runs over all
            // values; the k >= j test keeps the others at a <= b <= c. Two values give 4 ordered
            // triples but 6 mixed ones.
            for (std::size_t k = 0; k < m; ++k) {
                if (k >= j) {
                    if (Takes(request.kinds, Topology::Series3))
                        consider(Topology::Series3, v[i], v[j], v[k]);
                    if (Takes(request.kinds, Topology::Parallel3))
                        consider(Topology::Parallel3, v[i], v[j], v[k]);
                }
                if (Takes(request.kinds, Topology::ParallelSeries))
                    consider(Topology::ParallelSeries, v[i], v[j], v[k]);
                if (Takes(request.kinds, Topology::SeriesParallel))
                    consider(Topology::SeriesParallel, v[i], v[j], v[k]);
            }
        }
    }
    std::sort(result.combinations.begin(), result.combinations.end(), Before);
    // The cut must follow the sort to keep the best ones. A best of 0 empties the list but leaves
    // closest set.
    if (result.combinations.size() > request.best) result.combinations.resize(request.best);
    return result;
}

std::vector<float> SeriesValues(ESeries::Id id, float min, float max) {
    std::vector<float> values;
    float v = ESeries::Round(id, min);
    // Rounding may land on the member below min, which one step up corrects: in E12 with min 1050,
    // 1000 becomes 1200. If that already exceeds max, the result is empty.
    if (v < min) v = ESeries::Next(id, v);
    while (v <= max) {
        values.push_back(v);
        try {
            v = ESeries::Next(id, v);
        } catch (const Extended::Fault&) {
            break;  // the member above lies beyond the float range
        }
    }
    return values;
}

// Each width has 2 added for the two spaces Line writes between columns; change the two together.
std::string Header() {
    return Padded("value", kValueWidth + 2) + Padded("error", kErrorWidth + 2) +
           Padded("parts", kPartsWidth + 2) + "topology";
}

std::string Line(const Combination& c, char separator) {
    std::string parts;
    for (int i = 0; i < Parts(c.topology); ++i) {
        if (i > 0) parts += ' ';
        parts += MyStrings::FloatToEng(kPartDecimals, kPartWidth, true, c.parts[static_cast<std::size_t>(i)],
                                       separator);
    }
    // The parts are padded to the full three-part width, so the topology starts in the same column
    // for one, two or three parts.
    return MyStrings::FloatToEng(kValueDecimals, kValueWidth, true, c.value, separator) + "  " +
           MyStrings::FloatToEng(kErrorDecimals, kErrorWidth, true, c.error, separator) + "  " +
           Padded(parts, kPartsWidth) + "  " + Name(c.topology);
}

// The extern declaration in the header gives this constant external linkage. Its column order must
// match AppendCsv.
const char* const kCsvHeader = "value_ohm,error,part_a_ohm,part_b_ohm,part_c_ohm,topology\n";

void AppendCsv(std::string& out, const Combination& c) {
    out += Results::Shortest(c.value) + "," + Results::Shortest(c.error);
    // The comma is written even for a part not joined, so each row has six fields: a single part
    // ends in its value, two empty fields and "a".
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
        out += ',';
        if (static_cast<int>(i) < Parts(c.topology)) out += Results::Shortest(c.parts[i]);
    }
    out += ',';
    out += Name(c.topology);
    out += '\n';
}

}  // namespace Combine
