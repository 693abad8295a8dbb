// SPDX-License-Identifier: MIT
#include "Divider.h"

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

void AppendLine(std::string& line, const WorkingValues& w, float u, float deviation) {
    using MyStrings::AppendFloatToEng;
    line.clear();
    AppendFloatToEng(line, 2, 7, true, w.Rl);
    line += ' ';
    AppendFloatToEng(line, 2, 7, true, w.Ru);
    line += ' ';
    AppendFloatToEng(line, 3, 8, true, static_cast<long double>(w.Rl) + w.Ru);
    line += "  ";
    AppendFloatToEng(line, 2, 9, true, deviation);
    line += ' ';
    AppendFloatToEng(line, 3, 8, true, u);
    line += "  ";
    AppendFloatToEng(line, 2, 7, true, w.TolSpread);
}

}  // namespace

std::size_t Search(WorkingValues& w, Variable variable, SearchOptions options, const LineSink& sink) {
    const bool ruFixed = options.ruFixed;
    const bool rlFixed = options.rlFixed;
    std::string line;
    line.reserve(64);
    std::size_t evaluated = 0;

    if (!rlFixed) w.Rl = w.RlMin;
    for (;;) {
        if (!ruFixed) w.Ru = w.RuMin;
        for (;;) {
            const Pair p = Evaluate(w, variable);
            ++evaluated;
            const float deviation = Store(X(p.u) - p.target);
            if (std::fabs(deviation) <= w.MaxErr) {
                AppendLine(line, w, p.u, deviation);
                sink(line);
            }
            if (ruFixed) break;
            w.Ru = Resistor::StepUp(w.Reihe, w.Ru);
            if (w.Ru >= w.RuMax) break;
        }
        if (rlFixed) break;
        w.Rl = Resistor::StepUp(w.Reihe, w.Rl);
        if (variable == Variable::Bottom ? w.Rl > w.RlMax : w.Rl >= w.RlMax) break;
    }
    return evaluated;
}

}  // namespace Divider
