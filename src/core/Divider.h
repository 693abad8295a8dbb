// The divider search behind "go".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "WorkingValues.h"

namespace Divider {

// The series selector's items: index = WorkingValues::Reihe, with the tolerance for the spread.
struct SeriesItem {
    const char* text;
    std::uint8_t reihe;
    float tol;
};
inline constexpr std::array<SeriesItem, 3> kSeriesItems{{
    {"E6", Series::E6, 0.1f},
    {"E12", Series::E12, 0.05f},
    {"E24", Series::E24, 0.01f},
}};

enum class Variable { Top, Middle, Bottom };

// Column header above the result lines for the variable voltage.
const char* HeaderCaption(Variable variable);

// True when Ul <= Um <= Uh or Ul >= Um >= Uh.
bool VoltageOrderOk(float uh, float um, float ul);

using LineSink = std::function<void(std::string_view line)>;

// What the check boxes decide: a fixed resistor keeps its working value and makes one pass.
struct SearchOptions {
    bool ruFixed = false;
    bool rlFixed = false;
};

// Walks both resistors from their minima up the series (a fixed one keeps its
// value and makes one pass) and hands every pair within MaxErr to sink as one
// result line, as soon as it is made. Reads and writes the working values; a
// fault (Extended::Fault) ends the walk where it happens. Returns the number of
// pairs evaluated.
//
// A maximum the stepping never meets exactly (not a series value, or not above
// the minimum) ends its loop once the stepped value reaches or passes it.
//
// Where the inputs make every fault of the formulas impossible (FaultsImpossible) the
// formulas run without their checks and give the same bits; the stores into the working
// values and the stepping stay checked.
std::size_t Search(WorkingValues& w, Variable variable, SearchOptions options, const LineSink& sink);

// True when no formula of a search from w can fault: finite voltages, a tolerance of
// magnitude below 1 and both resistors starting above 0 (a walk only rises). Then every
// denominator is positive and no intermediate leaves the extended range; only the
// stores into floats can still overflow.
bool FaultsImpossible(const WorkingValues& w, SearchOptions options);

// Search with every operation checked whatever the inputs: what Search runs when a fault
// is possible. For comparing the two.
std::size_t SearchChecked(WorkingValues& w, Variable variable, SearchOptions options, const LineSink& sink);

}  // namespace Divider
