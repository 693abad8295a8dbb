// SPDX-License-Identifier: MIT
// The inputs of one divider search, read from a fuzzer's bytes: branch, fixed flags,
// series, tolerance, voltages, error and the four bounds and two fixed values. Each
// minimum is a series value, an arbitrary float, 0 or negative; its maximum lies within a
// factor 1/1000 .. 60 of it (reversed and equal included), so a walk covers at most
// about two decades and stays small. Positive minima may be float denormals, where
// neighbouring series values collapse onto one float.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Divider.h"
#include "FuzzInput.h"
#include "SeriesTables.h"

struct SearchInput {
    Divider::Variable variable;
    bool ruFixed;
    bool rlFixed;
    Divider::WorkingValues w;
};

namespace search_input {

inline float Finite(float f) { return std::isfinite(f) ? f : 1.0f; }

inline float Voltage(FuzzInput& in) {
    static const float kCommon[] = {0.0f, 1.275f, 5.0f, -5.0f, 12.0f, 0.001f, 3.3f, 1e-30f};
    const std::uint8_t pick = in.U8();
    if (pick < 200) return kCommon[pick % 8];
    return Finite(in.F32());
}

inline float Resistance(FuzzInput& in) {
    const std::vector<int>& codes = SeriesTables::Codes(ESeries::Reihe(ESeries::Id::E24));
    const std::uint8_t pick = in.U8();
    float r;
    if (pick < 160) {
        const int code = codes[in.U8() % codes.size()];
        const int exp = static_cast<int>(in.U8() % 76) - 38;
        r = SeriesTables::DecimalFloat(code, exp);
    } else if (pick < 240) {
        r = Finite(in.F32());
    } else if (pick < 248) {
        r = 0.0f;
    } else {
        r = -1000.0f;
    }

    if (std::isinf(r)) r = FLT_MAX;
    return r;
}

inline float MaxOf(FuzzInput& in, float min) {
    const std::uint8_t pick = in.U8();
    if (pick == 0) return min;
    // 10^(-3 .. 1.78): 1/1000 .. 60 times the minimum
    const double factor = std::pow(10.0, -3.0 + 4.78 * (pick / 255.0));
    const double max = static_cast<double>(min) * factor;
    return std::fabs(max) > FLT_MAX ? (max < 0 ? -FLT_MAX : FLT_MAX) : static_cast<float>(max);
}

}  // namespace search_input

inline SearchInput ReadSearchInput(FuzzInput& in) {
    using namespace search_input;
    SearchInput s{};
    const std::uint8_t flags = in.U8();
    s.variable = static_cast<Divider::Variable>(flags % 3);
    s.ruFixed = flags & 0x10;
    s.rlFixed = flags & 0x20;

    Divider::WorkingValues& w = s.w;
    w.Reihe = static_cast<std::uint8_t>(in.U8() % 3);
    static const float kTol[] = {0.1f, 0.05f, 0.01f};
    const std::uint8_t tolPick = in.U8();
    w.Tol = tolPick < 240 ? kTol[tolPick % 3] : Finite(in.F32());
    w.Uh = Voltage(in);
    w.Um = Voltage(in);
    w.Ul = Voltage(in);
    static const float kErr[] = {10.0f, 1.0f, 0.1f, 0.01f, 0.001f, 1e30f};
    const std::uint8_t errPick = in.U8();
    w.MaxErr = errPick < 240 ? kErr[errPick % 6] : Finite(in.F32());
    w.RlMin = Resistance(in);
    w.RlMax = MaxOf(in, w.RlMin);
    w.RuMin = Resistance(in);
    w.RuMax = MaxOf(in, w.RuMin);
    if (s.ruFixed) w.Ru = Resistance(in);
    if (s.rlFixed) w.Rl = Resistance(in);
    return s;
}
