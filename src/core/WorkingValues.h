// SPDX-License-Identifier: MIT
// The window's working values, in volts and ohms, with their creation values,
// and names for the values of its byte fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Series.h"

namespace Divider {

// Values of WorkingValues::ParSel: the resistor the ladder parallels.
namespace Selection {
inline constexpr std::uint8_t None = 0;
inline constexpr std::uint8_t Lower = 1;
inline constexpr std::uint8_t Upper = 2;
}  // namespace Selection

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
    std::uint8_t Reihe = ESeries::Reihe(ESeries::Id::E24);  // the series index (Series.h)
    float Tol = 0.01f;
    float TolSpread = 0;
    std::array<float, 193> ParTable{};  // entries 0 to the decade's size (at most 192)
    std::uint8_t ParSel = Selection::None;
    float UTolA = 0;
    float UTolB = 0;
};

}  // namespace Divider
