// SPDX-License-Identifier: MIT
// Resistor::RoundToSeries / NextHigher / NextLower on float arguments, as the callers
// pass them.
//
// Input: byte 0 the series (3..255 must act as E24) and how the float is made: raw bits,
// or a series value code * 10^k nudged by a few float ulps.
// From 1 ohm up: NextHigher is a series value strictly above, skipping at most the member
// the argument counts as (one within 5 % above it), or overflows on storing where no
// series value above fits a float; NextLower likewise below; RoundToSeries one of the
// two members around the argument; a member steps to its exact neighbours.
// Below 1 ohm: results positive and moving in their direction, also as floats for normal
// floats. (Float denormals can collapse neighbouring series values onto one float.)
// Zero, negative, NaN and infinite arguments raise their faults.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Extended.h"
#include "Faults.h"
#include "FuzzInput.h"
#include "Resistor.h"
#include "SeriesTables.h"

namespace {

using SeriesTables::Codes;
using SeriesTables::DecimalFloat;

bool IsMember(const std::vector<float>& m, float v) { return std::binary_search(m.begin(), m.end(), v); }

// The stored result, or infinity for an overflow on storing.
float Stored(long double r) {
    try {
        return Extended::Store(r);
    } catch (const Extended::Fault& e) {
        FUZZ_CHECK(std::string(e.what()) == Extended::kOverflow, "fault '%s'", e.what());
        FUZZ_CHECK(r > FLT_MAX, "overflow for %Lg", r);
        return HUGE_VALF;
    }
}

void CheckFaults(std::uint8_t s, float f) {
    const char* expected = f == 0.0f       ? Extended::kDivisionByZero
                           : std::isnan(f) ? Extended::kInvalidOperation
                           : f < 0.0f      ? Extended::kInvalidOperation
                                           : Extended::kOverflow;  // +infinity
    for (auto op : {Resistor::RoundToSeries, Resistor::NextHigher, Resistor::NextLower})
        FUZZ_CHECK(FaultOf(op, s, f) == expected, "%a: '%s'", static_cast<double>(f),
                   FaultOf(op, s, f).c_str());
}

void CheckFromOneOhm(int series, std::uint8_t s, float f) {
    const int decade = static_cast<int>(std::floor(std::log10(static_cast<double>(f))));
    // The members of the two decades either side; those beyond the float range collapse into
    // one infinity, which stands for "overflows when stored".
    const std::vector<float> m = SeriesTables::Members(series, decade - 3, decade + 1);
    const auto above = std::upper_bound(m.begin(), m.end(), f);  // first member > f
    FUZZ_CHECK(above != m.end(), "no member above %a", static_cast<double>(f));
    auto below = std::lower_bound(m.begin(), m.end(), f);  // first member >= f
    FUZZ_CHECK(below != m.begin(), "no member below %a", static_cast<double>(f));
    --below;  // last member < f
    const bool member = IsMember(m, f);

    const float h = Stored(Resistor::NextHigher(s, f));
    const bool skipUp = above + 1 != m.end() && h == *(above + 1);
    FUZZ_CHECK(h == *above || (skipUp && !member && *above - f <= 0.0501f * f), "NextHigher(%d, %a) = %a",
               series, static_cast<double>(f), static_cast<double>(h));

    const float l = Stored(Resistor::NextLower(s, f));
    const bool skipDown = below != m.begin() && l == *(below - 1);
    FUZZ_CHECK(l == *below || (skipDown && !member && f - *below <= 0.0501f * f), "NextLower(%d, %a) = %a",
               series, static_cast<double>(f), static_cast<double>(l));

    const float r = Stored(Resistor::RoundToSeries(s, f));
    FUZZ_CHECK(r == *above || r == *below || (member && r == f), "RoundToSeries(%d, %a) = %a", series,
               static_cast<double>(f), static_cast<double>(r));
    if (member && std::isfinite(h)) {
        FUZZ_CHECK(Stored(Resistor::NextLower(s, h)) == f, "down from up of %a", static_cast<double>(f));
    }
}

void CheckBelowOneOhm(std::uint8_t s, float f) {
    const long double h = Resistor::NextHigher(s, f);
    const long double l = Resistor::NextLower(s, f);
    const long double r = Resistor::RoundToSeries(s, f);
    FUZZ_CHECK(h > f && std::isfinite(h), "NextHigher(%a) = %La", static_cast<double>(f), h);
    FUZZ_CHECK(l < f && l > 0.0L, "NextLower(%a) = %La", static_cast<double>(f), l);
    FUZZ_CHECK(r > 0.0L && r <= 10.0L, "RoundToSeries(%a) = %La", static_cast<double>(f), r);
    const float hs = Extended::Store(h);
    const float ls = Extended::Store(l);
    (void)Extended::Store(r);
    if (f >= FLT_MIN) {
        FUZZ_CHECK(hs > f, "stored NextHigher(%a) = %a", static_cast<double>(f), static_cast<double>(hs));
        FUZZ_CHECK(ls < f && ls > 0.0f, "stored NextLower(%a) = %a", static_cast<double>(f),
                   static_cast<double>(ls));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::uint8_t head = in.U8();
    std::uint8_t s = in.U8();
    const int series = s < 2 ? s : 2;
    float f;
    if (head & 1) {
        f = in.F32();
    } else {  // a series value, nudged
        const std::vector<int>& codes = Codes(series);
        const int code = codes[in.U8() % codes.size()];
        const int exp = static_cast<int>(in.U8() % 86) - 46;
        f = DecimalFloat(code, exp);
        const int ulps = static_cast<std::int8_t>(in.U8()) % 4;
        for (int k = 0; k < ulps; ++k) f = std::nextafter(f, HUGE_VALF);
        for (int k = 0; k > ulps; --k) f = std::nextafter(f, 0.0f);
    }

    if (!(f > 0.0f) || std::isinf(f)) {
        CheckFaults(s, f);
        return 0;
    }
    if (s > 2) {  // taken as E24
        for (auto op : {Resistor::RoundToSeries, Resistor::NextHigher, Resistor::NextLower}) {
            const long double a = op(s, f);
            const long double b = op(2, f);
            FUZZ_CHECK(std::memcmp(&a, &b, 10) == 0, "series %d differs from E24", s);
        }
    }
    if (f >= 1.0f) {
        CheckFromOneOhm(series, s, f);
    } else {
        CheckBelowOneOhm(s, f);
    }
    return 0;
}
