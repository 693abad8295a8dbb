// The window's working values and the divider search behind "go".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace Divider {

// The numeric state of the window, in volts and ohms, with its creation values.
struct WorkingValues {
    float Uh = 0;  // top voltage
    float Um = 0;  // tap (middle) voltage
    float Ul = 0;  // bottom voltage
    float Ru = 0;  // upper resistor
    float Rl = 0;  // lower resistor
    float RuMin = 0;
    float RuMax = 0;
    float RlMin = 0;
    float RlMax = 0;
    float ParLow = 0;   // low end of the parallel ladder (10 x the paralleled resistor)
    float ParHigh = 0;  // high end (100 x)
    float ParR = 0;     // parallel resistor picked on the track bar
    float MaxErr = 0.01f;
    std::uint8_t Reihe = 2;  // 0 = E6, 1 = E12, 2 = E24
    float Tol = 0.01f;
    float TolSpread = 0;
    std::array<float, 51> ParTable{};
    std::uint8_t ParSel = 0;  // 0 none, 1 lower, 2 upper
    float UTolA = 0;
    float UTolB = 0;
};

// The series selector's items.
struct SeriesItem {
    const char* text;
    std::uint8_t reihe;
    float tol;
};
inline constexpr std::array<SeriesItem, 3> kSeriesItems{{
    {"E6", 0, 0.1f},
    {"E12", 1, 0.05f},
    {"E24", 2, 0.01f},
}};

// The error group's items; the last one ("else") takes its value from a text box.
struct ErrorItem {
    const char* text;
    float maxErr;
};
inline constexpr int kElseItem = 5;
inline constexpr std::array<ErrorItem, 6> kErrorItems{{
    {"10 V", 10.0f},
    {"1 V", 1.0f},
    {"100 mV", 0.1f},
    {"10 mV", 0.01f},
    {"1 mV", 0.001f},
    {"else", 0.0f},
}};

enum class Variable { Top, Middle, Bottom };

// Column header above the result lines for the variable voltage.
const char* HeaderCaption(Variable variable);

// True when Ul <= Um <= Uh or Ul >= Um >= Uh.
bool VoltageOrderOk(float uh, float um, float ul);

using LineSink = std::function<void(std::string_view line)>;

// Walks both resistors from their minima up the series (a fixed one keeps its
// value and makes one pass) and hands every pair within MaxErr to sink as one
// result line, as soon as it is made. Reads and writes the working values; a
// fault (Extended::Fault) ends the walk where it happens. Returns the number of
// pairs evaluated.
//
// A maximum the stepping never meets exactly (not a series value, or not above
// the minimum) ends its loop once the stepped value reaches or passes it.
std::size_t Search(WorkingValues& w, Variable variable, bool ruFixed, bool rlFixed, const LineSink& sink);

}  // namespace Divider
