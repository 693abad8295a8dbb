// SPDX-License-Identifier: MIT
// The divider search behind "go".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "Circuit.h"
#include "Extended.h"
#include "WorkingValues.h"

namespace Divider {

enum class Variable { Top, Tap, Bottom };

// Column header above the result lines for the variable voltage.
const char* HeaderCaption(Variable variable);

// The search inputs of the window's defaults: 5 V over the divider, 1.275 V wanted at the
// tap, 0 V at the bottom, both resistors bounded by 1 and 10e6; every other working value
// at its creation value.
WorkingValues DefaultSearchInputs();

// True when Ul <= Um <= Uh or Ul >= Um >= Uh.
bool VoltageOrderOk(float uh, float um, float ul);

using LineSink = std::function<void(std::string_view line)>;

// One evaluated pair in the working values' single precision. total() is the
// extended sum Rl + Ru the line's third number shows.
struct PairValues {
    float rl = 0;
    float ru = 0;
    float deviation = 0;  // u - target, signed
    float u = 0;          // the branch's voltage for the pair
    float uTolA = 0;      // tolerance extremes, as stored into the working values
    float uTolB = 0;
    float spread = 0;  // |uTolB - uTolA|
    Extended::Real total() const { return Extended::Real(rl) + ru; }
};

// A pair within MaxErr with its result line.
struct ListedPair : PairValues {
    std::string_view line;
};
using PairSink = std::function<void(const ListedPair& pair)>;

// The result line of a pair: six FloatToEng texts, as the memo shows them, with the given
// decimal separator.
void AppendResultLine(std::string& line, const PairValues& pair, char separator = '.');

// How a stepped resistor moves to its next value.
enum class Stepping {
    NextHigher,  // Resistor::NextHigher on w.Reihe: E6, E12 and E24 only
    Members,     // the smallest of values above it; starts at the minimum as typed; stepping 0 or less
                 // faults as NextHigher does, stepping past the last value overflows
    Listed,      // only values, each one a series walk would evaluate: the minimum when listed,
                 // then those between the bounds (the lower one's maximum too when solving the bottom)
};

// Filled by Search, also when a fault ends it.
struct SearchStats {
    std::size_t evaluated = 0;   // pairs evaluated to the end
    bool any = false;            // closest holds a pair
    PairValues closest;          // the first pair of smallest |deviation|
    std::size_t upperWalks = 0;  // rows that stepped the upper walk instead of replaying it
    std::size_t nearer = 0;      // pairs taken as the closest so far, one after another
};

// Which of a row's listed pairs a search hands over, for a ranking that keeps only its best `keep`
// (vardin-cli --best): every one (All), the `keep` nearest the target, ties in the search's order
// (Nearest: the ranking by |deviation|), or the row's first `keep` (Lowest: by total resistance,
// which rises along a row). A row walked pair by pair hands over every listed pair.
enum class RowPick { All, Nearest, Lowest };

// What the check boxes decide (a fixed resistor keeps its working value and
// makes one pass), and how the others step.
struct SearchOptions {
    bool ruFixed = false;
    bool rlFixed = false;
    Stepping stepping = Stepping::NextHigher;
    const std::vector<float>* values = nullptr;  // ascending, distinct; for Listed, and Members when set
    ESeries::Id table = ESeries::Id::E192;       // Members without values: this table (ESeries::NextMember)
    SearchStats* stats = nullptr;
    // The upper walk stepped beforehand from its first value, its end value last, as the first row
    // keeps it, the stepping without a fault: every row replays it (SearchJobs steps it once for all
    // its chunks). Null: the first row steps it.
    const std::vector<float>* upperWalk = nullptr;
    // stats: only a pair nearer than this (|deviation| below it) becomes the closest, so the scan looks
    // at none farther (SearchJobs passes the nearest of the chunks before).
    float nearerThan = std::numeric_limits<float>::infinity();
    char separator = '.';  // the result lines' decimal separator
    Circuit circuit{};     // the load, the current at the tap, the bounds and the voltage tolerance
    RowPick pick = RowPick::All;
    std::size_t keep = std::numeric_limits<std::size_t>::max();  // for Nearest and Lowest
};

// Sets options to walk a series: NextHigher for E6, E12 and E24 (Stepping::NextHigher on w.Reihe),
// the member table for E48, E96 and E192 (each decade built when the walk reaches it).
void UseSeries(SearchOptions& options, ESeries::Id series);

// The stepping of a walk, a function of the value alone: the value a stepped resistor takes after
// v, with the faults of the search's stepping.
float NextValue(const SearchOptions& options, std::uint8_t reihe, float v);

// The first value of a stepped resistor walked from min, as the search finds it; false when there
// is none. A listed walk's first value must come before max (or reach it, with maxIncluded).
bool FirstValue(const SearchOptions& options, float min, float& first,
                float max = std::numeric_limits<float>::infinity(), bool maxIncluded = false);

// Walks both resistors from their minima up the series (a fixed one keeps its
// value and makes one pass) and hands every pair within MaxErr to sink with
// its result line, as soon as it is made. Reads and writes the working values;
// a fault (Extended::Fault) ends the walk where it happens. Returns the number
// of pairs evaluated.
//
// A maximum the stepping never meets exactly (not a series value, or not above
// the minimum) ends its loop once the stepped value reaches or passes it.
//
// On the x87 backend, where the inputs make every fault of the formulas impossible
// (FaultsImpossible), the formulas run without their checks and give the same bits; the stores into the
// working values and the stepping stay checked. The upper resistor's walk is stepped once and replayed for
// every lower resistor (on the tap branch, a replayed row is scanned with its terms held in registers and
// only a pair that is listed or closer than the closest so far is looked at); each resistor's text is
// made once.
//
// Where FaultsImpossible holds, on either backend, a replayed row of a bare search whose stores cannot
// overflow is bounded by bisection (RowBisection.h): only the pairs that may be looked at are evaluated,
// the others counted, so the listed pairs, the stats, the count and the end state are the walk's.
//
// With a circuit that is not bare (options.circuit), each pair's voltage is the loaded one
// (Branch::LoadedVoltage); a pair outside the bounds (at nominal values) is neither listed nor the
// closest; the extremes (uTolA the least, uTolB the greatest) span the corners of the resistors'
// tolerance and of the voltage tolerance, and are worked out for the pairs looked at only, where the
// worst case drops a pair with an extreme farther than MaxErr from the target. The tolerance fields
// of w end as they were before the search.
std::size_t Search(WorkingValues& w, Variable variable, SearchOptions options, const PairSink& sink);

// The same search handing out the result lines only.
std::size_t Search(WorkingValues& w, Variable variable, SearchOptions options, const LineSink& sink);

// True when no formula of a search from w can fault: finite voltages, a tolerance of
// magnitude below 1 and both resistors starting above 0 (a walk only rises). Then every
// denominator is positive and no intermediate leaves the extended range; only the
// stores into floats can still overflow.
bool FaultsImpossible(const WorkingValues& w, SearchOptions options);

}  // namespace Divider
