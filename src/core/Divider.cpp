// SPDX-License-Identifier: MIT
#include "Divider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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

// The same operations as CheckedReal without the checks: for a search whose inputs make
// every fault of the formulas impossible (FaultsImpossible), where both give the same bits.
struct PlainReal {
    long double v;
    constexpr PlainReal(long double value = 0.0L) : v(value) {}  // NOLINT(google-explicit-constructor)
    constexpr PlainReal(float value) : v(value) {}               // NOLINT(google-explicit-constructor)
    constexpr PlainReal(int value) : v(value) {}                 // NOLINT(google-explicit-constructor)
    friend PlainReal operator+(PlainReal a, PlainReal b) { return a.v + b.v; }
    friend PlainReal operator-(PlainReal a, PlainReal b) { return a.v - b.v; }
    friend PlainReal operator*(PlainReal a, PlainReal b) { return a.v * b.v; }
    friend PlainReal operator/(PlainReal a, PlainReal b) { return a.v / b.v; }
};

inline float StoreOf(X x) { return Store(x); }
// Stores stay checked for overflow; NaN cannot arise where the plain arithmetic runs.
inline float StoreOf(PlainReal x) {
    // Halfway between FLT_MAX and 2^128: from here on rounding to nearest gives infinity.
    constexpr long double kLimit = 0x1.fffffeP127L + 0x1P103L;
    if (!(std::fabs(x.v) < kLimit)) Extended::RaiseOverflow();
    return static_cast<float>(x.v);
}
inline long double AbsOf(long double v) { return std::fabs(v); }

struct Pair {
    float u;          // computed voltage
    float deviation;  // u minus the voltage it should be
};

// The branch's voltage and its tolerance extremes; UTolA, UTolB and TolSpread stored into w.
template <class R, Variable V>
inline Pair Evaluate(WorkingValues& w) {
    const R uh = w.Uh, um = w.Um, ul = w.Ul, ru = w.Ru, rl = w.Rl, tol = w.Tol;
    const R up = R(1) + tol;
    const R down = R(1) - tol;
    float u;
    float target;
    if constexpr (V == Variable::Middle) {
        u = StoreOf(ul + ((uh - ul) / (ru + rl)) * rl);
        target = w.Um;
        w.UTolA = StoreOf(ul + ((uh - ul) / (up * ru + down * rl)) * rl * down);
        w.UTolB = StoreOf(ul + ((uh - ul) / (down * ru + up * rl)) * rl * up);
    } else if constexpr (V == Variable::Top) {
        u = StoreOf(((um - ul) * ru) / rl + um);
        target = w.Uh;
        w.UTolA = StoreOf((up * ru * (um - ul)) / (down * rl) + um);
        w.UTolB = StoreOf((down * ru * (um - ul)) / (up * rl) + um);
    } else {
        u = StoreOf(um - ((uh - um) * rl) / ru);
        target = w.Ul;
        w.UTolA = StoreOf(um - (up * rl * (uh - um)) / (down * ru));
        w.UTolB = StoreOf(um - (down * rl * (uh - um)) / (up * ru));
    }
#if VARDIN_EXTENDED_MPFR
    w.TolSpread = StoreOf(R(Extended::Abs(X(w.UTolB) - w.UTolA)));
#else
    w.TolSpread = StoreOf(R(AbsOf(static_cast<long double>(w.UTolB) - w.UTolA)));
#endif
    return {u, StoreOf(R(u) - R(target))};
}

// Evaluates pairs by the branch's formulas. The checked form works each formula out in
// full at every pair, so a fault comes from the operation that makes it; the plain one,
// used where no operation can fault, keeps the terms that stay the same over a search
// or a row: the same operations on the same values, so the same bits.
template <class R, Variable V>
struct Evaluator {
    explicit Evaluator(const WorkingValues&) {}
    void Row(const WorkingValues&) {}
    Pair operator()(WorkingValues& w) const { return Evaluate<R, V>(w); }
};

template <Variable V>
struct Evaluator<PlainReal, V> {
    long double um, ul, up, down;
    long double span;  // the voltage difference the branch scales: Uh - Ul, Um - Ul or Uh - Um
    float target;
    long double rl = 0, upRl = 0, downRl = 0;  // the row's terms
    // The tap branch's three results lie between Ul and Uh (the resistor fractions are
    // below 1), so with voltages of magnitude at most 1e37 no store can overflow either:
    // then the tolerance extremes of a pair that is not listed are never seen, and are
    // worked out only for the pairs listed and, at the end, for the last pair evaluated.
    bool defer = false;

    explicit Evaluator(const WorkingValues& w)
        : um(w.Um),
          ul(w.Ul),
          up(1.0L + w.Tol),
          down(1.0L - w.Tol),
          span(V == Variable::Middle ? static_cast<long double>(w.Uh) - w.Ul
               : V == Variable::Top  ? static_cast<long double>(w.Um) - w.Ul
                                     : static_cast<long double>(w.Uh) - w.Um),
          target(V == Variable::Middle ? w.Um
                 : V == Variable::Top  ? w.Uh
                                       : w.Ul) {
        constexpr float kBound = 1e37f;
        defer = V == Variable::Middle && std::fabs(w.Uh) <= kBound && std::fabs(w.Um) <= kBound &&
                std::fabs(w.Ul) <= kBound;
    }

    // The voltage and deviation alone (the tap branch).
    Pair Voltage(const WorkingValues& w) const {
        const long double ru = w.Ru;
        const float u = StoreOf(PlainReal(ul + (span / (ru + rl)) * rl));
        return {u, StoreOf(PlainReal(static_cast<long double>(u) - target))};
    }

    // The tolerance extremes and spread of the pair (ru, rl), as operator() stores them (the tap branch).
    void Tolerances(WorkingValues& w, long double ru, long double r) const {
        w.UTolA = StoreOf(PlainReal(ul + (span / (up * ru + down * r)) * r * down));
        w.UTolB = StoreOf(PlainReal(ul + (span / (down * ru + up * r)) * r * up));
        w.TolSpread = StoreOf(PlainReal(std::fabs(static_cast<long double>(w.UTolB) - w.UTolA)));
    }

    void Row(const WorkingValues& w) {
        rl = w.Rl;
        if constexpr (V == Variable::Bottom) {
            upRl = up * rl * span;  // (up * rl) * (uh - um), as the formula groups it
            downRl = down * rl * span;
        } else {
            upRl = up * rl;
            downRl = down * rl;
        }
    }

    Pair operator()(WorkingValues& w) const {
        const long double ru = w.Ru;
        float u;
        if constexpr (V == Variable::Middle) {
            u = StoreOf(PlainReal(ul + (span / (ru + rl)) * rl));
            w.UTolA = StoreOf(PlainReal(ul + (span / (up * ru + downRl)) * rl * down));
            w.UTolB = StoreOf(PlainReal(ul + (span / (down * ru + upRl)) * rl * up));
        } else if constexpr (V == Variable::Top) {
            u = StoreOf(PlainReal((span * ru) / rl + um));
            w.UTolA = StoreOf(PlainReal((up * ru * span) / downRl + um));
            w.UTolB = StoreOf(PlainReal((down * ru * span) / upRl + um));
        } else {
            u = StoreOf(PlainReal(um - (span * rl) / ru));
            w.UTolA = StoreOf(PlainReal(um - upRl / (down * ru)));
            w.UTolB = StoreOf(PlainReal(um - downRl / (up * ru)));
        }
        w.TolSpread = StoreOf(PlainReal(std::fabs(static_cast<long double>(w.UTolB) - w.UTolA)));
        return {u, StoreOf(PlainReal(static_cast<long double>(u) - target))};
    }
};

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

// The first value of a stepped resistor. A list's first value is the minimum itself when listed, else
// the first one above it that the walk reaches before passing max (reaching it too, with maxIncluded);
// false when there is none.
bool First(const SearchOptions& options, float min, float& first,
           float max = std::numeric_limits<float>::infinity(), bool maxIncluded = false) {
    if (options.walk != Walk::Listed) {
        first = min;
        return true;
    }
    const auto& values = *options.values;
    const auto it = std::lower_bound(values.begin(), values.end(), min);
    if (it == values.end()) return false;
    if (*it != min && (maxIncluded ? *it > max : *it >= max)) return false;
    first = *it;
    return true;
}

// A resistor's text (2 decimals, width 7), kept to be copied into later lines.
struct Text {
    char text[15];
    std::uint8_t length;  // 0: not made yet (a text has at least 7 characters)
};

// Copies a kept text into the line in one fixed-size copy; the line has room after it.
inline char* Put(char* p, const Text& t) {
    std::memcpy(p, t.text, sizeof t.text);
    return p + t.length;
}

// Writes r's text at p and keeps it in t when it fits.
inline char* MakeText(char* p, Text& t, float r) {
    char* end = MyStrings::WriteFloatToEng(p, 2, 7, true, r);
    const auto length = static_cast<std::size_t>(end - p);
    if (length < sizeof t.text + 1) {
        std::memcpy(t.text, p, length);
        t.length = static_cast<std::uint8_t>(length);
    }
    return end;
}

// A line: six numbers of at most 30 characters each, their blanks, the write room.
constexpr std::size_t kLineRoom = 6 * 32 + 8 + MyStrings::kTextRoom;

// The walk over both resistors. The upper resistor's walk is the same for every lower
// resistor: its first pass steps it and keeps each value, later passes replay them (so a
// fault of the stepping comes where the first pass meets it, after the lines before it).
// The lower resistor's text is made once a row and each upper resistor's once a search.
// sink(values, line) takes each listed pair.
template <class R, Variable V, class Sink>
std::size_t WalkPairs(WorkingValues& w, const SearchOptions& options, const Sink& sink) {
    const bool ruFixed = options.ruFixed;
    const bool rlFixed = options.rlFixed;
    SearchStats* const stats = options.stats;
    std::vector<float> upper;  // the upper walk's values, its end value last
    std::vector<Text> upperText;
    bool upperComplete = false;
    Text lowerText{};
    char line[kLineRoom];
    std::size_t evaluated = 0;
    float closest = std::numeric_limits<float>::infinity();
    if (stats) *stats = SearchStats{};

    float ruFirst = w.Ru;
    float rlFirst = w.Rl;
    if ((!ruFixed && !First(options, w.RuMin, ruFirst, w.RuMax)) ||
        (!rlFixed && !First(options, w.RlMin, rlFirst, w.RlMax, V == Variable::Bottom))) {
        return 0;
    }
    Evaluator<R, V> evaluate(w);
    constexpr bool kDeferrable = std::is_same_v<R, PlainReal> && V == Variable::Middle;
    bool defer = false;
    if constexpr (kDeferrable) defer = evaluate.defer;
    float lastRu = 0;
    float lastRl = 0;
    // With the tolerance extremes deferred: those of the last pair evaluated, for the end state.
    const auto finish = [&] {
        if constexpr (kDeferrable) {
            if (defer && evaluated > 0) evaluate.Tolerances(w, lastRu, lastRl);
        }
    };
    try {
        if (!rlFixed) w.Rl = rlFirst;
        for (;;) {
            if (!ruFixed) w.Ru = ruFirst;
            lowerText.length = 0;
            evaluate.Row(w);
            for (std::size_t j = 0;; ++j) {
                Pair p;
                if constexpr (kDeferrable) {
                    if (defer) {
                        p = evaluate.Voltage(w);
                        lastRu = w.Ru;
                        lastRl = w.Rl;
                    } else {
                        p = evaluate(w);
                    }
                } else {
                    p = evaluate(w);
                }
                ++evaluated;
                const float distance = std::fabs(p.deviation);
                if (distance <= w.MaxErr || (stats && distance < closest)) {
                    if constexpr (kDeferrable) {
                        if (defer) evaluate.Tolerances(w, w.Ru, w.Rl);
                    }
                    const PairValues values{w.Rl, w.Ru, p.deviation, p.u, w.UTolA, w.UTolB, w.TolSpread};
                    if (stats && distance < closest) {
                        closest = distance;
                        stats->any = true;
                        stats->closest = values;
                    }
                    if (distance <= w.MaxErr) {
                        if (upperText.size() <= j) upperText.resize(j + 1, Text{});
                        char* q =
                            lowerText.length != 0 ? Put(line, lowerText) : MakeText(line, lowerText, w.Rl);
                        *q++ = ' ';
                        q = upperText[j].length != 0 ? Put(q, upperText[j]) : MakeText(q, upperText[j], w.Ru);
                        *q++ = ' ';
                        q = MyStrings::WriteFloatToEng(q, 3, 8, true, values.total());
                        *q++ = ' ';
                        *q++ = ' ';
                        q = MyStrings::WriteFloatToEng(q, 2, 9, true, p.deviation);
                        *q++ = ' ';
                        q = MyStrings::WriteFloatToEng(q, 3, 8, true, p.u);
                        *q++ = ' ';
                        *q++ = ' ';
                        q = MyStrings::WriteFloatToEng(q, 2, 7, true, w.TolSpread);
                        sink(values, std::string_view(line, static_cast<std::size_t>(q - line)));
                    }
                }
                if (ruFixed) break;
                if (upperComplete) {
                    w.Ru = upper[j + 1];
                    if (j + 2 == upper.size()) break;
                    continue;
                }
                if (upper.empty()) upper.push_back(w.Ru);
                w.Ru = Step(options, w.Reihe, w.Ru);
                upper.push_back(w.Ru);
                if (w.Ru >= w.RuMax) {
                    upperComplete = true;
                    break;
                }
            }
            if (rlFixed) break;
            w.Rl = Step(options, w.Reihe, w.Rl);
            if (V == Variable::Bottom ? w.Rl > w.RlMax : w.Rl >= w.RlMax) break;
        }
    } catch (...) {
        finish();
        if (stats) stats->evaluated = evaluated;
        throw;
    }
    finish();
    if (stats) stats->evaluated = evaluated;
    return evaluated;
}

template <class R, class Sink>
std::size_t WalkBranch(WorkingValues& w, Variable variable, const SearchOptions& options, const Sink& sink) {
    switch (variable) {
        case Variable::Top: return WalkPairs<R, Variable::Top>(w, options, sink);
        case Variable::Bottom: return WalkPairs<R, Variable::Bottom>(w, options, sink);
        case Variable::Middle: break;
    }
    return WalkPairs<R, Variable::Middle>(w, options, sink);
}

template <class Sink>
std::size_t SearchWith(WorkingValues& w, Variable variable, const SearchOptions& options, const Sink& sink) {
#if !VARDIN_EXTENDED_MPFR
    // The plain loop computes in long double, which is the extended value only on the x87.
    if (FaultsImpossible(w, options)) return WalkBranch<PlainReal>(w, variable, options, sink);
#endif
    return WalkBranch<X>(w, variable, options, sink);
}

bool Positive(float r) { return r > 0.0f && std::isfinite(r); }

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

bool FaultsImpossible(const WorkingValues& w, SearchOptions options) {
    float ruFirst = w.Ru;
    float rlFirst = w.Rl;
    if (!options.ruFixed && !First(options, w.RuMin, ruFirst)) return false;
    if (!options.rlFixed && !First(options, w.RlMin, rlFirst)) return false;
    return std::isfinite(w.Uh) && std::isfinite(w.Um) && std::isfinite(w.Ul) && std::fabs(w.Tol) < 1.0f &&
           Positive(ruFirst) && Positive(rlFirst);
}

std::size_t Search(WorkingValues& w, Variable variable, SearchOptions options, const PairSink& sink) {
    return SearchWith(w, variable, options, [&sink](const PairValues& values, std::string_view line) {
        ListedPair pair;
        static_cast<PairValues&>(pair) = values;
        pair.line = line;
        sink(pair);
    });
}

std::size_t Search(WorkingValues& w, Variable variable, SearchOptions options, const LineSink& sink) {
    return SearchWith(w, variable, options,
                      [&sink](const PairValues&, std::string_view line) { sink(line); });
}

std::size_t SearchChecked(WorkingValues& w, Variable variable, SearchOptions options, const PairSink& sink) {
    return WalkBranch<X>(w, variable, options, [&sink](const PairValues& values, std::string_view line) {
        ListedPair pair;
        static_cast<PairValues&>(pair) = values;
        pair.line = line;
        sink(pair);
    });
}

}  // namespace Divider
