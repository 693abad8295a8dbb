// SPDX-License-Identifier: MIT
// One value from two or three standard resistors: every combination of parts from a set of values
// (a series between bounds, or a stock list) in series, in parallel or mixed whose value lies within
// a relative error of a target, each combination once, ranked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Series.h"

namespace Combine {

// How the parts are joined, a, b and c in that order.
enum class Topology : std::uint8_t {
    Single,          // a
    Series2,         // a+b, a <= b
    Parallel2,       // a||b, a <= b
    Series3,         // a+b+c, a <= b <= c
    Parallel3,       // a||b||c, a <= b <= c
    ParallelSeries,  // (a||b)+c, a <= b
    SeriesParallel,  // (a+b)||c, a <= b
};
inline constexpr std::array<Topology, 7> kTopologies = {
    Topology::Single,    Topology::Series2,        Topology::Parallel2,     Topology::Series3,
    Topology::Parallel3, Topology::ParallelSeries, Topology::SeriesParallel};

// "a", "a+b", "a||b", "a+b+c", "a||b||c", "(a||b)+c", "(a+b)||c".
const char* Name(Topology t);
// The parts it joins: 1, 2 or 3.
int Parts(Topology t);

// Which topologies a search takes (vardin-cli --topology): a single part always; Series: a+b and
// a+b+c; Parallel: a||b and a||b||c; Mixed: (a||b)+c and (a+b)||c; Any: all.
enum class Kinds { Series, Parallel, Mixed, Any };
bool Takes(Kinds kinds, Topology t);

struct Combination {
    float value = 0;               // ohms, stored as a single
    float error = 0;               // (value - target) / target, signed, stored as a single
    std::array<float, 3> parts{};  // in the topology's order; those it does not join are 0
    Topology topology = Topology::Single;
};

struct Request {
    float target = 0;           // ohms, above 0
    std::vector<float> values;  // the parts' values: ascending, distinct, above 0
    int parts = 2;              // at most this many parts: 1, 2 or 3
    float error = 0.001f;       // the accepted |relative error|, 0 or more
    Kinds kinds = Kinds::Any;
    std::size_t best = std::numeric_limits<std::size_t>::max();  // at most this many listed
};

struct Result {
    std::vector<Combination> combinations;  // within the error, ranked, at most best
    bool any = false;                       // closest holds a combination
    Combination closest;                    // the first of every combination in the ranking's order
};

// The parts' value in the topology: each join in the extended real from the single values, a||b as
// a b / (a + b), three parts as two joins (a||b||c as (a||b)||c), the result stored as a single. An
// overflow raises Extended::Fault.
float Value(Topology t, const std::array<float, 3>& parts);
// (value - target) / target in the extended real, stored as a single.
float Error(float value, float target);

// The largest share of the power the combination dissipates that one part takes (1 for a single
// part, 1/2 for two equal parts in series or in parallel).
double LargestShare(const Combination& c);

// The largest share on a grid of 2^-40: equal shares worked out by different formulas (or on
// another platform, where a multiply-add may be fused) compare equal, so their tie goes by the
// topology and the parts everywhere.
std::int64_t ShareRank(const Combination& c);

// The ranking: |error|, then fewer parts, then the smaller largest share (ShareRank), then the
// topology's order above, then the parts in order.
bool Before(const Combination& a, const Combination& b);

// Every combination within the error, ranked, each set of parts once per topology (the orders
// above); the closest of all, within the error or not.
Result Search(const Request& request);

// The same by evaluating every combination (the reference of the tests and the benchmarks).
Result SearchEvery(const Request& request);

// The members of a series from min to max, both included.
std::vector<float> SeriesValues(ESeries::Id id, float min, float max);

// The text of the combinations as vardin-cli combine --format text and the window's memo write it:
// the header, then a line per combination: value, error, the parts (engineering text), the topology.
std::string Header();
std::string Line(const Combination& c, char separator = '.');

// The CSV of vardin-cli combine --format csv and the window's copy: the header line, and a line per
// combination with each number's shortest text ('.' always), the parts a topology does not join empty.
extern const char* const kCsvHeader;  // "value_ohm,error,part_a_ohm,part_b_ohm,part_c_ohm,topology\n"
void AppendCsv(std::string& out, const Combination& c);

}  // namespace Combine
