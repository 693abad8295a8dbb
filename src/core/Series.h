// SPDX-License-Identifier: MIT
// Every standard resistor series, E6 to E192, behind one interface.
//
// E6, E12 and E24 are the Resistor functions (their stepping and rounding rules,
// tolerances 10 %, 5 % and 1 %). E48, E96 and E192 are the IEC 60063 tables
// (tolerances 2 %, 1 % and 0.5 %; E96 and E48 take every 2nd and 4th E192
// value), with every member the float nearest to its decimal value, in every
// decade of the positive float range (denormals included; members that round
// onto one float count once).
//
// For E48, E96 and E192: Next of a value equal as a float to a member is the
// member after it, of any other value the smallest member above it; Previous
// likewise downward (below the smallest member: 0). Round gives the nearer of
// the two neighbours by their arithmetic (decimal) midpoint, a tie to the lower.
// Zero faults with "Floating point division by zero", a negative value or NaN
// with "Invalid floating point operation", a value or result beyond the float
// range with "Floating point overflow", as for the Resistor functions stored
// into floats.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ESeries {

enum class Id : std::uint8_t { E6, E12, E24, E48, E96, E192 };

struct Info {
    Id id;
    const char* name;  // "E6" ... "E192"
    int perDecade;
    float tol;  // for the spread
};
inline constexpr std::array<Info, 6> kAll{{
    {Id::E6, "E6", 6, 0.1f},
    {Id::E12, "E12", 12, 0.05f},
    {Id::E24, "E24", 24, 0.01f},
    {Id::E48, "E48", 48, 0.02f},
    {Id::E96, "E96", 96, 0.01f},
    {Id::E192, "E192", 192, 0.005f},
}};

const Info& InfoOf(Id id);

// "E6" ... "E192", case-insensitive.
bool Find(std::string_view name, Id& id);

// True for E48, E96 and E192 (the tables); false for the Resistor series.
bool FromTable(Id id);

// The Resistor series index (WorkingValues::Reihe) of E6, E12 and E24.
std::uint8_t Reihe(Id id);

// Three-digit codes of one decade, 100 to 988 (E48, E96, E192).
const std::vector<int>& Codes(Id id);

// Every member as a float, ascending over the positive float range (E48, E96, E192).
const std::vector<float>& Members(Id id);

float Round(Id id, long double value);
float Next(Id id, long double value);
float Previous(Id id, long double value);

}  // namespace ESeries
