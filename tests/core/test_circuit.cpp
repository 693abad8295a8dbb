// SPDX-License-Identifier: MIT
// The search in the divider's circuit: a load and a current at the tap, bounds on the total, the
// current and the power, the voltage tolerance and the worst case. The listed pairs are held against
// the node equation worked out in exact fractions over the whole grid of each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#if VARDIN_HAS_GMP
#include <gmp.h>
#endif

#include "Divider.h"
#include "DividerChecked.h"
#include "Extended.h"
#include "Series.h"
#include "Tune.h"

namespace {

using Divider::Circuit;
using Divider::Variable;

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

struct Listed {
    std::vector<Divider::ListedPair> pairs;
    std::vector<std::string> lines;
    std::string fault;
};

Listed SearchPairs(Divider::WorkingValues w, Variable variable, Divider::SearchOptions options,
                   bool checked = false) {
    Listed out;
    const Divider::PairSink sink = [&](const Divider::ListedPair& p) {
        out.pairs.push_back(p);
        out.lines.emplace_back(p.line);
    };
    try {
        if (checked) {
            Divider::SearchChecked(w, variable, options, sink);
        } else {
            Divider::Search(w, variable, options, sink);
        }
    } catch (const Extended::Fault& f) {
        out.fault = f.message();
    }
    for (auto& p : out.pairs) p.line = {};  // the lines are kept apart
    return out;
}

struct Case {
    const char* name;
    Variable variable;
    float uh, um, ul;  // the solved one is the target
    ESeries::Id series;
    float rMin, rMax;
    float maxErr;
    Circuit circuit;
};

Circuit Loaded(float load, float current) {
    Circuit c;
    c.load = load;
    c.tapCurrent = current;
    return c;
}

std::vector<Case> Cases() {
    using ESeries::Id;
    std::vector<Case> cases;
    cases.push_back({"ADC input 100k on the tap", Variable::Tap, 5.0f, 1.2f, 0.0f, Id::E24, 1e3f, 1e6f, 0.03f,
                     Loaded(100e3f, 0.0f)});
    cases.push_back({"regulator feedback, 20 nA bias", Variable::Top, 3.3f, 0.8f, 0.0f, Id::E96, 10e3f, 1e6f,
                     0.02f, Loaded(Circuit::kNone, 20e-9f)});
    cases.push_back({"regulator feedback, -50 nA sourced", Variable::Top, 3.3f, 0.8f, 0.0f, Id::E24, 10e3f,
                     10e6f, 0.03f, Loaded(Circuit::kNone, -50e-9f)});
    cases.push_back({"negative bottom, loaded and biased", Variable::Bottom, 3.3f, 0.0f, -5.0f, Id::E24, 1e3f,
                     1e6f, 0.05f, Loaded(47e3f, 2e-6f)});
    cases.push_back({"tap, load and current together", Variable::Tap, 12.0f, 3.0f, 1.0f, Id::E96, 1e3f,
                     100e3f, 0.01f, Loaded(220e3f, 5e-6f)});
    Circuit total = Loaded(Circuit::kNone, 20e-9f);
    total.totalMin = 20e3f;
    total.totalMax = 200e3f;
    cases.push_back({"total bounds", Variable::Top, 3.3f, 0.8f, 0.0f, Id::E24, 1e3f, 1e6f, 0.1f, total});
    Circuit current;
    current.currentMin = 10e-6f;
    current.currentMax = 100e-6f;
    cases.push_back({"current bounds, bare formula", Variable::Tap, 5.0f, 1.275f, 0.0f, Id::E24, 1e3f, 1e6f,
                     0.1f, current});
    Circuit power = Loaded(Circuit::kNone, 1e-6f);
    power.maxPower = 5e-3f;
    cases.push_back({"power bound", Variable::Tap, 12.0f, 8.0f, 0.0f, Id::E24, 100.0f, 100e3f, 0.3f, power});
    Circuit tolerance = Loaded(100e3f, 1e-6f);
    tolerance.voltageTol = 0.01f;
    cases.push_back(
        {"voltage tolerance", Variable::Tap, 5.0f, 2.5f, 0.0f, Id::E24, 1e3f, 1e6f, 0.1f, tolerance});
    tolerance.worstCase = true;
    cases.push_back({"voltage tolerance, worst case", Variable::Tap, 5.0f, 2.5f, 0.0f, Id::E24, 1e3f, 1e6f,
                     0.12f, tolerance});
    Circuit worst = Loaded(Circuit::kNone, 20e-9f);
    worst.voltageTol = 0.005f;
    worst.worstCase = true;
    cases.push_back(
        {"regulator, worst case", Variable::Top, 3.3f, 0.8f, 0.0f, Id::E96, 10e3f, 300e3f, 0.1f, worst});
    Circuit bottomWorst = Loaded(33e3f, -1e-6f);
    bottomWorst.voltageTol = 0.02f;
    bottomWorst.worstCase = true;
    bottomWorst.currentMax = 1e-3f;
    cases.push_back({"bottom, worst case and a current bound", Variable::Bottom, 5.0f, 0.0f, -3.0f, Id::E24,
                     1e3f, 100e3f, 0.15f, bottomWorst});
    // Negative given voltages: their lower corner is v (1 + T).
    Circuit negative = Loaded(100e3f, 1e-6f);
    negative.voltageTol = 0.02f;
    cases.push_back({"tap between opposite rails, voltage tolerance", Variable::Tap, 5.0f, -1.0f, -5.0f,
                     Id::E24, 1e3f, 1e6f, 0.1f, negative});
    cases.push_back({"top over negative voltages, voltage tolerance", Variable::Top, 3.0f, -1.2f, -5.0f,
                     Id::E24, 1e3f, 1e6f, 0.1f, negative});
    negative.worstCase = true;
    cases.push_back({"bottom under negative voltages, worst case", Variable::Bottom, -1.0f, -2.5f, -5.0f,
                     Id::E24, 1e3f, 1e6f, 0.3f, negative});
    return cases;
}

Divider::WorkingValues InputsOf(const Case& c, float maxErr) {
    auto w = Divider::DefaultSearchInputs();
    w.Uh = c.uh;
    w.Um = c.um;
    w.Ul = c.ul;
    w.RlMin = w.RuMin = c.rMin;
    w.RlMax = w.RuMax = c.rMax;
    w.Reihe = ESeries::Reihe(c.series);
    w.Tol = ESeries::InfoOf(c.series).tol;
    w.MaxErr = maxErr;
    return w;
}

Divider::SearchOptions OptionsOf(const Case& c, bool bare = false) {
    Divider::SearchOptions o;
    Divider::UseSeries(o, c.series);
    if (!bare) o.circuit = c.circuit;
    return o;
}

#if VARDIN_HAS_GMP
// Every pair of a case's walk, from the bare search listing all.
std::vector<std::pair<float, float>> Grid(const Case& c) {
    std::vector<std::pair<float, float>> grid;
    for (const auto& p : SearchPairs(InputsOf(c, 1e30f), c.variable, OptionsOf(c, true)).pairs)
        grid.emplace_back(p.rl, p.ru);
    return grid;
}
#endif

// The plain and the checked walk of the circuit give the same pairs and lines.
TEST(CircuitSearch, PlainAndCheckedWalksAgree) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto w = InputsOf(c, c.maxErr);
        const Listed plain = SearchPairs(w, c.variable, OptionsOf(c));
        const Listed checked = SearchPairs(w, c.variable, OptionsOf(c), true);
        EXPECT_EQ(plain.fault, "");
        EXPECT_EQ(checked.fault, "");
        EXPECT_FALSE(plain.lines.empty());
        EXPECT_TRUE(plain.lines == checked.lines);
        ASSERT_EQ(plain.pairs.size(), checked.pairs.size());
        for (std::size_t i = 0; i < plain.pairs.size(); ++i) {
            EXPECT_EQ(Bits(plain.pairs[i].uTolA), Bits(checked.pairs[i].uTolA));
            EXPECT_EQ(Bits(plain.pairs[i].uTolB), Bits(checked.pairs[i].uTolB));
        }
    }
}

// A circuit that only bounds, with bounds no pair meets, takes the circuit's walk: its voltages and
// deviations are the bare search's bit for bit, its extremes the bare ones to the last bits.
TEST(CircuitSearch, UnloadedCircuitGivesTheBareVoltages) {
    for (const Variable variable : {Variable::Tap, Variable::Top, Variable::Bottom}) {
        Case c{"", variable, 12.0f, 5.0f, -3.0f, ESeries::Id::E24, 10.0f, 10e3f, 1e30f, {}};
        c.circuit.totalMax = 3e38f;
        SCOPED_TRACE(static_cast<int>(variable));
        const auto w = InputsOf(c, 1e30f);
        const Listed bare = SearchPairs(w, variable, OptionsOf(c, true));
        const Listed circuit = SearchPairs(w, variable, OptionsOf(c));
        ASSERT_EQ(bare.pairs.size(), circuit.pairs.size());
        ASSERT_GT(bare.pairs.size(), 1000u);
        for (std::size_t i = 0; i < bare.pairs.size(); ++i) {
            const auto& a = bare.pairs[i];
            const auto& b = circuit.pairs[i];
            ASSERT_EQ(Bits(a.u), Bits(b.u)) << a.rl << " " << a.ru;
            ASSERT_EQ(Bits(a.deviation), Bits(b.deviation));
            const float low = std::min(a.uTolA, a.uTolB), high = std::max(a.uTolA, a.uTolB);
            EXPECT_NEAR(b.uTolA, low, 1e-6 * std::fabs(low));
            EXPECT_NEAR(b.uTolB, high, 1e-6 * std::fabs(high));
        }
    }
}

// What cannot be worked out faults as the bare search does, after the lines before it: a load of
// -1 k against a lower resistor of 1 k divides by zero, a current of 1e38 A overflows the top.
TEST(CircuitSearch, FaultsEndTheSearch) {
    Case load{"",    Variable::Tap,      5.0f, 2.5f, 0.0f, ESeries::Id::E24, 100.0f, 10e3f,
              1e30f, Loaded(-1e3f, 0.0f)};
    const Listed divided = SearchPairs(InputsOf(load, 1e30f), Variable::Tap, OptionsOf(load));
    EXPECT_EQ(divided.fault, Extended::kDivisionByZero);
    ASSERT_FALSE(divided.pairs.empty());
    EXPECT_LT(divided.pairs.back().rl, 1e3f);
    Case current{"",     Variable::Top,
                 5.0f,   2.5f,
                 0.0f,   ESeries::Id::E24,
                 100.0f, 10e3f,
                 1e30f,  Loaded(Circuit::kNone, 1e38f)};
    for (const bool checked : {false, true}) {
        const Listed overflow =
            SearchPairs(InputsOf(current, 1e30f), Variable::Top, OptionsOf(current), checked);
        EXPECT_EQ(overflow.fault, Extended::kOverflow);
        EXPECT_TRUE(overflow.pairs.empty());
    }
}

// A store that overflows within a replayed row (2e38 A through ru || rl' passes the float range
// once ru || rl' > 1.7 ohm) ends the plain walk's row scan at the pair the checked walk faults on.
TEST(CircuitSearch, AnOverflowWithinARowFaultsAtItsPair) {
    Case c{"",    Variable::Tap,
           5.0f,  2.5f,
           0.0f,  ESeries::Id::E24,
           1.0f,  100.0f,
           3e38f, Loaded(Circuit::kNone, 2e38f)};
    c.circuit.totalMax = 1e30f;  // every pair looked at is bounded as well
    Divider::SearchStats plainStats, checkedStats;
    auto options = OptionsOf(c);
    options.stats = &plainStats;
    const Listed plain = SearchPairs(InputsOf(c, 3e38f), c.variable, options);
    options.stats = &checkedStats;
    const Listed checked = SearchPairs(InputsOf(c, 3e38f), c.variable, options, true);
    EXPECT_EQ(plain.fault, Extended::kOverflow);
    EXPECT_EQ(checked.fault, Extended::kOverflow);
    EXPECT_TRUE(plain.lines == checked.lines);
    EXPECT_EQ(plainStats.evaluated, checkedStats.evaluated);
    ASSERT_GT(plain.pairs.size(), 24u);
    // The faulting row listed its first pairs.
    const float lastRl = plain.pairs.back().rl;
    EXPECT_GT(lastRl, 1.0f);
    EXPECT_EQ(plain.pairs[plain.pairs.size() - 2].rl, lastRl);
}

// The tuned voltage with the circuit: without a load and a current the voltage of before, bit for
// bit; with them, the node equation in its own terms.
TEST(CircuitTune, LoadAndCurrentEnterTheTunedVoltage) {
    auto w = Divider::DefaultSearchInputs();
    w.Ru = 33e3f;
    w.Rl = 10e3f;
    w.ParR = 470e3f;
    Circuit bounded;
    bounded.totalMax = 1e3f;
    bounded.voltageTol = 0.1f;
    for (const auto sel : {Divider::Selection::None, Divider::Selection::Lower, Divider::Selection::Upper}) {
        w.ParSel = sel;
        for (int k = 0; k < 3; ++k) {
            const bool top = k == 0, tap = k == 1, bottom = k == 2;
            const float before = Tune::TunedVoltage(w, top, tap, bottom);
            EXPECT_EQ(Bits(Tune::TunedVoltage(w, top, tap, bottom, Circuit{})), Bits(before));
            EXPECT_EQ(Bits(Tune::TunedVoltage(w, top, tap, bottom, bounded)), Bits(before));
        }
    }
    // Vref 0.8 V, the lower resistor paralleled by 470 k: Ut = Um (1 + Ru / Rl') + I Ru.
    w.ParSel = Divider::Selection::Lower;
    w.Um = 0.8f;
    w.Ul = 0.0f;
    const double rlp = 1.0 / (1.0 / 10e3 + 1.0 / 470e3);
    const double top = 0.8 * (1 + 33e3 / rlp) + 20e-9 * 33e3;
    EXPECT_NEAR(Tune::TunedVoltage(w, true, false, false, Loaded(Circuit::kNone, 20e-9f)), top, 1e-6);
    // The tap of 5 V over 33 k and 10 k || 470 k, loaded by 100 k and drawing 1 uA.
    const double load = 1.0 / (1.0 / rlp + 1.0 / 100e3);
    const double tapU = 5.0 * load / (33e3 + load) - 1e-6 * (33e3 * load / (33e3 + load));
    EXPECT_NEAR(Tune::TunedVoltage(w, false, true, false, Loaded(100e3f, 1e-6f)), tapU, 1e-6);
    // An upper resistor paralleled, the bottom solved: Ul = Um - rl' ((Ut - Um) / Ru' - I).
    w.ParSel = Divider::Selection::Upper;
    w.Um = 1.275f;
    const double ru = 1.0 / (1.0 / 33e3 + 1.0 / 470e3);
    const double loadL = 1.0 / (1.0 / 10e3 + 1.0 / 47e3);
    const double bottomU = 1.275 - loadL * ((5.0 - 1.275) / ru - 3e-6);
    EXPECT_NEAR(Tune::TunedVoltage(w, false, false, true, Loaded(47e3f, 3e-6f)), bottomU, 1e-6);
}

#if VARDIN_HAS_GMP

// An exact fraction.
class Q {
public:
    Q() { mpq_init(q_); }
    Q(double d) {  // NOLINT(google-explicit-constructor): every float and double is exact
        mpq_init(q_);
        mpq_set_d(q_, d);
    }
    Q(const Q& o) {
        mpq_init(q_);
        mpq_set(q_, o.q_);
    }
    Q& operator=(const Q& o) {
        mpq_set(q_, o.q_);
        return *this;
    }
    ~Q() { mpq_clear(q_); }
    friend Q operator+(const Q& a, const Q& b) { return Op(mpq_add, a, b); }
    friend Q operator-(const Q& a, const Q& b) { return Op(mpq_sub, a, b); }
    friend Q operator*(const Q& a, const Q& b) { return Op(mpq_mul, a, b); }
    friend Q operator/(const Q& a, const Q& b) { return Op(mpq_div, a, b); }
    friend bool operator<(const Q& a, const Q& b) { return mpq_cmp(a.q_, b.q_) < 0; }
    friend bool operator>(const Q& a, const Q& b) { return mpq_cmp(a.q_, b.q_) > 0; }
    Q Abs() const {
        Q r;
        mpq_abs(r.q_, q_);
        return r;
    }
    double ToDouble() const { return mpq_get_d(q_); }

private:
    template <class F>
    static Q Op(F f, const Q& a, const Q& b) {
        Q r;
        f(r.q_, a.q_, b.q_);
        return r;
    }
    mpq_t q_;
};

// Whether a pair meets a criterion: surely, surely not, or too near its bound to tell.
enum class Meets { Yes, No, Near };

Meets Within(const Q& value, double low, double high, double margin) {
    if (value < Q(low - margin) || value > Q(high + margin)) return Meets::No;
    if (value < Q(low + margin) || value > Q(high - margin)) return Meets::Near;
    return Meets::Yes;
}

Meets Both(Meets a, Meets b) {
    if (a == Meets::No || b == Meets::No) return Meets::No;
    return a == Meets::Near || b == Meets::Near ? Meets::Near : Meets::Yes;
}

// The node equation (Uh - Um) / Ru = (Um - Ul) / Rl + (Um - Ul) / RL + I solved for the case's
// variable, exactly.
Q Solve(const Case& c, Q uh, Q um, Q ul, const Q& ru, const Q& rl) {
    const Q i = c.circuit.tapCurrent;
    // g = 1/Rl + 1/RL, the conductance from the tap down.
    const Q g = c.circuit.load == Circuit::kNone ? Q(1) / rl : Q(1) / rl + Q(1) / Q(c.circuit.load);
    switch (c.variable) {
        case Variable::Tap: return (uh / ru + ul * g - i) / (Q(1) / ru + g);
        case Variable::Top: return um + ru * ((um - ul) * g + i);
        case Variable::Bottom: break;
    }
    return um - ((uh - um) / ru - i) / g;
}

struct Reference {
    Q u, low, high;
    Meets listed = Meets::No;
};

Reference Recompute(const Case& c, const Divider::WorkingValues& w, float rl, float ru) {
    Reference r;
    const Q uh = w.Uh, um = w.Um, ul = w.Ul, qru = ru, qrl = rl;
    r.u = Solve(c, uh, um, ul, qru, qrl);
    const float target = c.variable == Variable::Tap ? w.Um : c.variable == Variable::Top ? w.Uh : w.Ul;
    const double errMargin = 1e-5 * std::max<double>(w.MaxErr, std::fabs(target));
    const auto near = [&](const Q& u) {
        return Within(u - Q(target), -double{w.MaxErr}, w.MaxErr, errMargin);
    };
    r.listed = near(r.u);
    const Circuit& k = c.circuit;
    const auto bound = [](const Q& v, float low, float high) {
        const double h = high == Circuit::kNone ? 1e300 : high;
        return Within(v, low, h, 1e-5 * std::max<double>(low, high == Circuit::kNone ? low : high));
    };
    r.listed = Both(r.listed, bound(Q(ru) + Q(rl), k.totalMin, k.totalMax));
    const Q tu = c.variable == Variable::Top ? r.u : uh;
    const Q tm = c.variable == Variable::Tap ? r.u : um;
    const Q tl = c.variable == Variable::Bottom ? r.u : ul;
    const Q current = (tu - tm) / qru;
    r.listed = Both(r.listed, bound(current.Abs(), k.currentMin, k.currentMax));
    if (k.maxPower != Circuit::kNone) {
        r.listed = Both(r.listed, bound((tu - tm) * current, 0, k.maxPower));
        r.listed = Both(r.listed, bound((tm - tl) * (tm - tl) / qrl, 0, k.maxPower));
    }
    if (r.listed == Meets::No) return r;
    // The corners: each resistor at 1 +- Tol, the two given voltages at 1 +- T.
    const Q up = Q(1) + Q(w.Tol), down = Q(1) - Q(w.Tol);
    const Q tUp = Q(1) + Q(k.voltageTol), tDown = Q(1) - Q(k.voltageTol);
    bool first = true;
    for (int corner = 0; corner < 16; ++corner) {
        const Q& fa = corner & 4 ? tUp : tDown;
        const Q& fb = corner & 8 ? tUp : tDown;
        const Q a = corner & 1 ? up : down, b = corner & 2 ? up : down;
        Q u;
        switch (c.variable) {
            case Variable::Tap: u = Solve(c, uh * fa, um, ul * fb, qru * a, qrl * b); break;
            case Variable::Top: u = Solve(c, uh, um * fa, ul * fb, qru * a, qrl * b); break;
            case Variable::Bottom: u = Solve(c, uh * fa, um * fb, ul, qru * a, qrl * b); break;
        }
        if (first || u < r.low) r.low = u;
        if (first || u > r.high) r.high = u;
        first = false;
    }
    if (k.worstCase) r.listed = Both(r.listed, Both(near(r.low), near(r.high)));
    return r;
}

// A float computed from the exact value: off by its rounding, and the extended arithmetic's few
// units of the voltages' magnitude.
void ExpectClose(float value, const Q& exact, double scale, const char* what) {
    const double e = exact.ToDouble();
    EXPECT_NEAR(value, e, 6e-8 * std::fabs(e) + 1e-15 * scale) << what;
}

TEST(CircuitSearch, ListedPairsAreThoseOfTheExactNodeEquation) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto w = InputsOf(c, c.maxErr);
        const Listed listed = SearchPairs(w, c.variable, OptionsOf(c));
        ASSERT_EQ(listed.fault, "");
        std::map<std::pair<float, float>, const Divider::ListedPair*> found;
        for (const auto& p : listed.pairs) EXPECT_TRUE(found.emplace(std::make_pair(p.rl, p.ru), &p).second);
        const double scale = std::max({std::fabs(c.uh), std::fabs(c.um), std::fabs(c.ul), 1.0f});
        std::size_t sure = 0, near = 0, rejected = 0;
        for (const auto& [rl, ru] : Grid(c)) {
            const Reference r = Recompute(c, w, rl, ru);
            const auto it = found.find({rl, ru});
            if (r.listed == Meets::Near) {
                ++near;
            } else if (r.listed == Meets::Yes) {
                ++sure;
                EXPECT_TRUE(it != found.end()) << "missing " << rl << " " << ru;
            } else {
                ++rejected;
                EXPECT_TRUE(it == found.end()) << "extra " << rl << " " << ru;
            }
            if (it == found.end()) continue;
            const Divider::ListedPair& p = *it->second;
            ExpectClose(p.u, r.u, scale, "voltage");
            ExpectClose(p.uTolA, r.low, scale, "least extreme");
            ExpectClose(p.uTolB, r.high, scale, "greatest extreme");
            found.erase(it);
        }
        EXPECT_TRUE(found.empty()) << found.size() << " listed pairs off the grid";
        EXPECT_GT(sure, 0u);
        EXPECT_GT(rejected, 0u);
        EXPECT_LT(near, sure / 10 + 2);
        // Each bound and the worst case drops pairs the error alone would list.
        Case loose = c;
        loose.circuit = Loaded(c.circuit.load, c.circuit.tapCurrent);
        loose.circuit.voltageTol = c.circuit.voltageTol;
        if (!c.circuit.Unbounded() || c.circuit.worstCase) {
            EXPECT_GT(SearchPairs(w, c.variable, OptionsOf(loose)).pairs.size(), listed.pairs.size() + 5);
        }
    }
}

#endif

}  // namespace
