// SPDX-License-Identifier: MIT
// Divider::Search on small random inputs (read as SearchInput.h describes).
//
// Checked: the search ends (libFuzzer's -timeout); a fault is one of the three
// arithmetic messages; every line's pair, recomputed from the working values at the
// moment it is handed over, is within MaxErr and the line is its six numbers; the
// lines never outnumber the pairs; the pairs stay within what the two walks allow.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Divider.h"
#include "Extended.h"
#include "FuzzInput.h"
#include "MyStrings.h"
#include "SearchInput.h"

namespace {

using Divider::Variable;

// Steps a walk from min to max can take: the series values in between, 24 a decade at
// most, plus the minimum and the step that passes the maximum.
double WalkBound(float min, float max) {
    if (!(min > 0.0f) || !(max > min)) return 2;
    return 24.0 * (std::log10(static_cast<double>(max) / min) + 1.0) + 3.0;
}

struct Recomputed {
    float u, target, a, b;
};

Recomputed Recompute(const Divider::WorkingValues& w, Variable v) {
    const long double uh = w.Uh, um = w.Um, ul = w.Ul, ru = w.Ru, rl = w.Rl;
    const long double up = 1.0L + w.Tol, down = 1.0L - w.Tol;
    long double u = 0, a = 0, b = 0;
    float target = 0;
    switch (v) {
        case Variable::Tap:
            u = ul + ((uh - ul) / (ru + rl)) * rl;
            a = ul + ((uh - ul) / (up * ru + down * rl)) * rl * down;
            b = ul + ((uh - ul) / (down * ru + up * rl)) * rl * up;
            target = w.Um;
            break;
        case Variable::Top:
            u = ((um - ul) * ru) / rl + um;
            a = (up * ru * (um - ul)) / (down * rl) + um;
            b = (down * ru * (um - ul)) / (up * rl) + um;
            target = w.Uh;
            break;
        case Variable::Bottom:
            u = um - ((uh - um) * rl) / ru;
            a = um - (up * rl * (uh - um)) / (down * ru);
            b = um - (down * rl * (uh - um)) / (up * ru);
            target = w.Ul;
            break;
    }
    return {static_cast<float>(u), target, static_cast<float>(a), static_cast<float>(b)};
}

std::string Eng(int decimals, int width, long double v) {
    return MyStrings::FloatToEng(decimals, width, true, v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    SearchInput input = ReadSearchInput(in);
    const Variable variable = input.variable;
    const bool ruFixed = input.ruFixed;
    const bool rlFixed = input.rlFixed;
    Divider::WorkingValues& w = input.w;
    const Divider::WorkingValues start = w;

    std::size_t lines = 0;
    const auto sink = [&](std::string_view line) {
        ++lines;
        const Recomputed r = Recompute(w, variable);
        const float deviation = static_cast<float>(static_cast<long double>(r.u) - r.target);
        FUZZ_CHECK(std::fabs(deviation) <= w.MaxErr, "deviation %g over %g (Ru %g Rl %g)",
                   static_cast<double>(deviation), static_cast<double>(w.MaxErr), static_cast<double>(w.Ru),
                   static_cast<double>(w.Rl));
        FUZZ_CHECK(w.UTolA == r.a && w.UTolB == r.b, "tolerance extremes");
        const float spread = static_cast<float>(std::fabs(static_cast<long double>(w.UTolB) - w.UTolA));
        FUZZ_CHECK(w.TolSpread == spread, "spread");
        const std::string expected =
            Eng(2, 7, w.Rl) + " " + Eng(2, 7, w.Ru) + " " + Eng(3, 8, static_cast<long double>(w.Rl) + w.Ru) +
            "  " + Eng(2, 9, deviation) + " " + Eng(3, 8, r.u) + "  " + Eng(2, 7, w.TolSpread);
        FUZZ_CHECK(line == expected, "line '%.*s', expected '%s'", int(line.size()), line.data(),
                   expected.c_str());
        if (ruFixed) FUZZ_CHECK(w.Ru == start.Ru, "fixed Ru moved");
        if (rlFixed) FUZZ_CHECK(w.Rl == start.Rl, "fixed Rl moved");
    };

    std::size_t pairs = 0;
    try {
        pairs = Divider::Search(w, variable, {ruFixed, rlFixed}, sink);
    } catch (const Extended::Fault& e) {
        const std::string m = e.what();
        FUZZ_CHECK(
            m == Extended::kDivisionByZero || m == Extended::kInvalidOperation || m == Extended::kOverflow,
            "fault '%s'", e.what());
        return 0;
    }
    FUZZ_CHECK(lines <= pairs, "%zu lines for %zu pairs", lines, pairs);
    const double ruSteps = ruFixed ? 1 : WalkBound(start.RuMin, start.RuMax);
    const double rlSteps = rlFixed ? 1 : WalkBound(start.RlMin, start.RlMax) + 1;
    FUZZ_CHECK(static_cast<double>(pairs) <= ruSteps * rlSteps, "%zu pairs", pairs);
    if (ruFixed && rlFixed) FUZZ_CHECK(pairs == 1, "%zu pairs with both fixed", pairs);
    return 0;
}
