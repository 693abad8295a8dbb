// SPDX-License-Identifier: MIT
#include "Divider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Extended.h"
#include "MyStrings.h"
#include "Resistor.h"

namespace Divider {

using Extended::Store;
using X = Extended::CheckedReal;  // short name for formulas

const char* HeaderCaption(Variable variable) {
    switch (variable) {
        case Variable::Top: return "rlower    rupper  rsumm     error      Utop  Tolerance";
        case Variable::Bottom: return "rlower    rupper  rsumm     error      Ubottom  Tolerance";
        case Variable::Middle: break;
    }
    return "rlower    rupper  rsumm     error      Umiddle  Tolerance";
}

bool VoltageOrderOk(float uh, float um, float ul) { return (ul <= um && um <= uh) || (ul >= um && um >= uh); }

namespace {

struct Pair {
    float u;       // computed voltage
    float target;  // the voltage it should be
};

// The branch's voltage and its tolerance extremes; UTolA/UTolB stored into w.
Pair Evaluate(WorkingValues& w, Variable variable) {
    const X uh = w.Uh, um = w.Um, ul = w.Ul, ru = w.Ru, rl = w.Rl, tol = w.Tol;
    const X up = X(1) + tol;
    const X down = X(1) - tol;
    Pair p{};
    switch (variable) {
        case Variable::Middle:
            p.u = Store(ul + ((uh - ul) / (ru + rl)) * rl);
            p.target = w.Um;
            w.UTolA = Store(ul + ((uh - ul) / (up * ru + down * rl)) * rl * down);
            w.UTolB = Store(ul + ((uh - ul) / (down * ru + up * rl)) * rl * up);
            break;
        case Variable::Top:
            p.u = Store(((um - ul) * ru) / rl + um);
            p.target = w.Uh;
            w.UTolA = Store((up * ru * (um - ul)) / (down * rl) + um);
            w.UTolB = Store((down * ru * (um - ul)) / (up * rl) + um);
            break;
        case Variable::Bottom:
            p.u = Store(um - ((uh - um) * rl) / ru);
            p.target = w.Ul;
            w.UTolA = Store(um - (up * rl * (uh - um)) / (down * ru));
            w.UTolB = Store(um - (down * rl * (uh - um)) / (up * ru));
            break;
    }
    w.TolSpread = Store(Extended::Abs(X(w.UTolB) - w.UTolA));
    return p;
}

// Next value of a stepped resistor off the series: the smallest value above v.
float StepThrough(const SearchOptions& options, float v) {
    if (options.walk == Walk::Members && !(v > 0.0f)) {
        Resistor::NextHigher(0, v);  // faults on 0 or less as the series do
    }
    const auto& values = *options.values;
    const auto next = std::upper_bound(values.begin(), values.end(), v);
    if (next != values.end()) return *next;
    if (options.walk == Walk::Members) Extended::RaiseOverflow();
    return std::numeric_limits<float>::infinity();  // ends the loop, as passing the maximum does
}

float Step(const SearchOptions& options, std::uint8_t reihe, float v) {
    return options.walk == Walk::Series ? Resistor::StepUp(reihe, v) : StepThrough(options, v);
}

// The first value of a stepped resistor; false when a list holds none from min on.
bool First(const SearchOptions& options, float min, float& first) {
    if (options.walk != Walk::Listed) {
        first = min;
        return true;
    }
    const auto& values = *options.values;
    const auto it = std::lower_bound(values.begin(), values.end(), min);
    if (it == values.end()) return false;
    first = *it;
    return true;
}

}  // namespace

void AppendResultLine(std::string& line, const PairValues& pair) {
    using MyStrings::AppendFloatToEng;
    line.clear();
    AppendFloatToEng(line, 2, 7, true, pair.rl);
    line += ' ';
    AppendFloatToEng(line, 2, 7, true, pair.ru);
    line += ' ';
    AppendFloatToEng(line, 3, 8, true, pair.total());
    line += "  ";
    AppendFloatToEng(line, 2, 9, true, pair.deviation);
    line += ' ';
    AppendFloatToEng(line, 3, 8, true, pair.u);
    line += "  ";
    AppendFloatToEng(line, 2, 7, true, pair.spread);
}

std::size_t Search(WorkingValues& w, Variable variable, SearchOptions options, const PairSink& sink) {
    const bool ruFixed = options.ruFixed;
    const bool rlFixed = options.rlFixed;
    SearchStats* const stats = options.stats;
    std::string line;
    line.reserve(64);
    std::size_t evaluated = 0;
    float closest = std::numeric_limits<float>::infinity();
    if (stats) *stats = SearchStats{};

    float ruFirst = w.Ru;
    float rlFirst = w.Rl;
    if ((!ruFixed && !First(options, w.RuMin, ruFirst)) || (!rlFixed && !First(options, w.RlMin, rlFirst))) {
        return 0;
    }
    try {
        if (!rlFixed) w.Rl = rlFirst;
        for (;;) {
            if (!ruFixed) w.Ru = ruFirst;
            for (;;) {
                const Pair p = Evaluate(w, variable);
                ++evaluated;
                const float deviation = Store(X(p.u) - p.target);
                const float distance = std::fabs(deviation);
                if (distance <= w.MaxErr || (stats && distance < closest)) {
                    const PairValues values{w.Rl, w.Ru, deviation, p.u, w.UTolA, w.UTolB, w.TolSpread};
                    if (stats && distance < closest) {
                        closest = distance;
                        stats->any = true;
                        stats->closest = values;
                    }
                    if (distance <= w.MaxErr) {
                        AppendResultLine(line, values);
                        sink(ListedPair{values, line});
                    }
                }
                if (ruFixed) break;
                w.Ru = Step(options, w.Reihe, w.Ru);
                if (w.Ru >= w.RuMax) break;
            }
            if (rlFixed) break;
            w.Rl = Step(options, w.Reihe, w.Rl);
            if (variable == Variable::Bottom ? w.Rl > w.RlMax : w.Rl >= w.RlMax) break;
        }
    } catch (...) {
        if (stats) stats->evaluated = evaluated;
        throw;
    }
    if (stats) stats->evaluated = evaluated;
    return evaluated;
}

std::size_t Search(WorkingValues& w, Variable variable, SearchOptions options, const LineSink& sink) {
    return Search(w, variable, options, PairSink([&sink](const ListedPair& pair) { sink(pair.line); }));
}

}  // namespace Divider
