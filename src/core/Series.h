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
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Extended.h"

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

constexpr const Info& InfoOf(Id id) { return kAll[static_cast<std::size_t>(id)]; }

// "E6" ... "E192", case-insensitive.
bool Find(std::string_view name, Id& id);

// True for E48, E96 and E192 (the tables); false for the Resistor series.
constexpr bool FromTable(Id id) { return id == Id::E48 || id == Id::E96 || id == Id::E192; }

// ---- The series index ------------------------------------------------------------------
// WorkingValues::Reihe, the series as an index into kAll: 0 = E6, 1 = E12, 2 = E24, 3 = E48,
// 4 = E96, 5 = E192; an index beyond them is taken as E24. The Resistor functions take the
// first three (E6, E12 and E24, kResistorSeries) and take any index above as E24.
constexpr std::uint8_t Reihe(Id id) { return static_cast<std::uint8_t>(id); }
constexpr Id IdOfReihe(std::uint8_t reihe) { return reihe < kAll.size() ? kAll[reihe].id : Id::E24; }
inline constexpr std::size_t kResistorSeries = 3;  // kAll[0..2]

// A Resistor series' members of one decade as two-digit codes (10 to 91), each with the
// inclusive upper mantissa of its rounding band (Resistor.h).
struct ResistorCodes {
    const std::uint8_t* codes;
    const long double* upper;
    int count;
};

namespace detail {
inline constexpr std::uint8_t kE6[] = {10, 15, 22, 33, 47, 68};
inline constexpr long double kE6Upper[] = {1.25L, 1.85L, 2.75L, 4.0L, 5.85L, 8.4L};

inline constexpr std::uint8_t kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
inline constexpr long double kE12Upper[] = {1.1L, 1.35L, 1.65L, 2.0L, 2.45L, 3.0L,
                                            3.6L, 4.3L,  5.15L, 6.2L, 7.5L,  9.1L};

inline constexpr std::uint8_t kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
inline constexpr long double kE24Upper[] = {1.05L, 1.15L, 1.25L, 1.4L,  1.55L, 1.7L,  1.9L,  2.1L,
                                            2.3L,  2.55L, 2.85L, 3.15L, 3.45L, 3.75L, 4.1L,  4.5L,
                                            4.9L,  5.35L, 5.9L,  6.5L,  7.2L,  7.85L, 8.65L, 9.55L};

inline constexpr ResistorCodes kResistorCodes[kResistorSeries] = {
    {kE6, kE6Upper, 6},
    {kE12, kE12Upper, 12},
    {kE24, kE24Upper, 24},
};
}  // namespace detail

constexpr const ResistorCodes& ResistorCodesOf(std::uint8_t reihe) {
    return detail::kResistorCodes[reihe < kResistorSeries ? reihe : kResistorSeries - 1];
}

// Three-digit codes of one decade, 100 to 988 (E48, E96, E192).
const std::vector<int>& Codes(Id id);

// Every member as a float, ascending over the positive float range (E48, E96, E192): builds
// every decade's members. Round, Next and Previous build only the decades they reach, each on
// its first use (safe from several threads at once).
const std::vector<float>& Members(Id id);

float Round(Id id, Extended::Real value);
float Next(Id id, Extended::Real value);
float Previous(Id id, Extended::Real value);

// Next of a value above 0 on E48, E96 or E192 without the checks: the smallest member above
// value (value itself need not be one; at +inf or from the last member it overflows).
float NextMember(Id id, float value);

}  // namespace ESeries
