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

#include "BranchVoltage.h"
#include "DividerChecked.h"
#include "Extended.h"
#include "MyStrings.h"
#include "MyStringsShort.h"
#include "Resistor.h"
#include "RowBisection.h"

namespace Divider {

using Extended::Store;
using X = Extended::CheckedReal;  // short name for formulas

const char* HeaderCaption(Variable variable) {
    switch (variable) {
        case Variable::Top: return "rlower    rupper  rsumm     error      Utop  Tolerance";
        case Variable::Bottom: return "rlower    rupper  rsumm     error      Ubottom  Tolerance";
        case Variable::Tap: break;
    }
    return "rlower    rupper  rsumm     error      Umiddle  Tolerance";
}

WorkingValues DefaultSearchInputs() {
    WorkingValues w;
    w.Uh = 5.0f;
    w.Um = 1.275f;
    w.Ul = 0.0f;
    w.RlMin = w.RuMin = 1.0f;
    w.RlMax = w.RuMax = 10e6f;
    return w;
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
    // Members rather than friends: the MPFR backend leaves them unused, which compilers
    // warn of for free functions only.
    PlainReal operator+(PlainReal b) const { return v + b.v; }
    PlainReal operator-(PlainReal b) const { return v - b.v; }
    PlainReal operator*(PlainReal b) const { return v * b.v; }
    PlainReal operator/(PlainReal b) const { return v / b.v; }
    bool operator<(PlainReal b) const { return v < b.v; }
    bool operator>(PlainReal b) const { return v > b.v; }
};

template <class R>
inline R Magnitude(R x) {
    if constexpr (std::is_same_v<R, PlainReal>) {
        return std::fabs(x.v);
    } else {
        return Extended::Abs(x);
    }
}

// Stores stay checked for overflow; NaN cannot arise where the plain arithmetic runs.
template <class R>
inline float StoreOf(R x) {
    if constexpr (std::is_same_v<R, PlainReal>) {
        if (!(std::fabs(x.v) < Extended::kFloatOverflowLimit)) Extended::RaiseOverflow();
        return Extended::NearestFloat(x.v);
    } else {
        return Store(X(x));
    }
}

struct Pair {
    float u;          // computed voltage
    float deviation;  // u minus the voltage it should be
};

// ---- The branch formulas --------------------------------------------------------------
// Each branch's voltage and its tolerance extremes (BranchVoltage.h) over the terms of
// CheckedTerms or PlainTerms.
template <Variable V, class R, class T>
inline R BranchVoltage(const T& t, R ru) {
    return Branch::Voltage<V>(t.base(), t.span(), ru, t.rl());
}

using Branch::ToleranceA;
using Branch::ToleranceB;

// The voltage the branch should give: Um, Uh or Ul.
template <Variable V>
inline float Target(const WorkingValues& w) {
    return V == Variable::Tap ? w.Um : V == Variable::Top ? w.Uh : w.Ul;
}

// The checked terms, worked out afresh wherever a formula uses them: a fault comes from
// the operation that makes it.
template <Variable V>
struct CheckedTerms {
    X uh, um, ul, r, upTerm, downTerm;
    explicit CheckedTerms(const WorkingValues& w) : CheckedTerms(w, w.Rl) {}
    CheckedTerms(const WorkingValues& w, float rl)
        : uh(w.Uh), um(w.Um), ul(w.Ul), r(rl), upTerm(X(1) + X(w.Tol)), downTerm(X(1) - X(w.Tol)) {}
    X base() const { return Branch::Base<V>(um, ul); }
    X span() const { return Branch::Span<V>(uh, um, ul); }
    X up() const { return upTerm; }
    X down() const { return downTerm; }
    X rl() const { return r; }
    X upRl() const {
        if constexpr (V == Variable::Bottom) return up() * r * span();
        return up() * r;
    }
    X downRl() const {
        if constexpr (V == Variable::Bottom) return down() * r * span();
        return down() * r;
    }
};

// The plain terms: those of a search worked out once, those of a row once a row.
template <Variable V>
struct PlainTerms {
    PlainReal baseTerm, spanTerm, upTerm, downTerm;
    PlainReal r = 0, upRlTerm = 0, downRlTerm = 0;  // the row's terms
    explicit PlainTerms(const WorkingValues& w)
        : baseTerm(Branch::Base<V>(w.Um, w.Ul)),
          spanTerm(Branch::Span<V, long double>(w.Uh, w.Um, w.Ul)),
          upTerm(1.0L + w.Tol),
          downTerm(1.0L - w.Tol) {}
    void Row(float rl) {
        r = rl;
        upRlTerm = V == Variable::Bottom ? upTerm * r * spanTerm : upTerm * r;
        downRlTerm = V == Variable::Bottom ? downTerm * r * spanTerm : downTerm * r;
    }
    PlainReal base() const { return baseTerm; }
    PlainReal span() const { return spanTerm; }
    PlainReal up() const { return upTerm; }
    PlainReal down() const { return downTerm; }
    PlainReal rl() const { return r; }
    PlainReal upRl() const { return upRlTerm; }
    PlainReal downRl() const { return downRlTerm; }
};

// The tolerance extremes and their spread, stored into w.
template <Variable V, class R, class T>
inline void StoreTolerances(WorkingValues& w, const T& t, R ru) {
    w.UTolA = StoreOf(ToleranceA<V>(t, ru));
    w.UTolB = StoreOf(ToleranceB<V>(t, ru));
    w.TolSpread = StoreOf(R(Extended::Fabs(Extended::Real(w.UTolB) - w.UTolA)));
}

// Evaluates pairs by the branch's formulas. The checked form works each formula out in
// full at every pair; the plain one, used where no operation can fault, keeps the terms
// that stay the same over a search or a row: the same operations on the same values, so
// the same bits.
template <class R, Variable V>
struct Evaluator {
    Evaluator(const WorkingValues&, const SearchOptions&) {}
    void Row(const WorkingValues&) {}
    Pair operator()(WorkingValues& w) const {
        const CheckedTerms<V> t(w);
        const X ru = w.Ru;
        const float u = StoreOf(BranchVoltage<V>(t, ru));
        StoreTolerances<V>(w, t, ru);
        return {u, StoreOf(X(u) - X(Target<V>(w)))};
    }

    // The voltage and deviation alone, as operator() works them out.
    Pair Voltage(const WorkingValues& w) const {
        const float u = StoreOf(BranchVoltage<V>(CheckedTerms<V>(w), X(w.Ru)));
        return {u, StoreOf(X(u) - X(Target<V>(w)))};
    }

    // The tolerance extremes and spread of the pair (ru, rl), as operator() stores them.
    void Tolerances(WorkingValues& w, float ru, float rl) const {
        StoreTolerances<V>(w, CheckedTerms<V>(w, rl), X(ru));
    }
};

template <Variable V>
struct Evaluator<PlainReal, V> {
    PlainTerms<V> terms;
    float target;

    Evaluator(const WorkingValues& w, const SearchOptions&) : terms(w), target(Target<V>(w)) {}

    // The voltage and deviation alone (for ToleranceDeferral).
    Pair Voltage(const WorkingValues& w) const {
        const float u = StoreOf(BranchVoltage<V>(terms, PlainReal(w.Ru)));
        return {u, StoreOf(PlainReal(static_cast<long double>(u) - target))};
    }

    // The tolerance extremes and spread of the pair (ru, rl), as operator() stores them.
    void Tolerances(WorkingValues& w, float ru, float rl) const {
        PlainTerms<V> row = terms;
        row.Row(rl);
        StoreTolerances<V>(w, row, PlainReal(ru));
    }

    void Row(const WorkingValues& w) { terms.Row(w.Rl); }

    // The first of the upper values ru[j] to ru[n - 1] whose pair with the row's lower resistor
    // has |deviation| <= maxErr or < closest, its voltage and deviation in found; n when there is
    // none. The voltage and deviation as Voltage works them out; where ToleranceDeferral defers no
    // store can overflow, so the loop keeps the row's terms in registers and only compares.
    std::size_t Scan(const float* ru, std::size_t j, std::size_t n, float maxErr, float closest,
                     Pair& found) const {
        const long double base = terms.base().v;
        const long double span = terms.span().v;
        const long double rl = terms.rl().v;
        const long double tap = target;
        for (; j < n; ++j) {
            const float u =
                Extended::NearestFloat(Branch::Voltage<V>(base, span, static_cast<long double>(ru[j]), rl));
            const float deviation = Extended::NearestFloat(static_cast<long double>(u) - tap);
            const float distance = std::fabs(deviation);
            if (distance <= maxErr || distance < closest) {
                found = {u, deviation};
                break;
            }
        }
        return j;
    }

    Pair operator()(WorkingValues& w) const {
        const PlainReal ru = w.Ru;
        const float u = StoreOf(BranchVoltage<V>(terms, ru));
        StoreTolerances<V>(w, terms, ru);
        return {u, StoreOf(PlainReal(static_cast<long double>(u) - target))};
    }
};

// Next value of a stepped resistor off the series: the smallest value above v.
float StepThrough(const SearchOptions& options, float v) {
    if (options.stepping == Stepping::Members && !(v > 0.0f)) {
        Resistor::NextHigher(0, v);  // faults on 0 or less as the series do
    }
    if (!options.values) return ESeries::NextMember(options.table, v);  // a series table
    const auto& values = *options.values;
    const auto next = std::upper_bound(values.begin(), values.end(), v);
    if (next != values.end()) return *next;
    if (options.stepping == Stepping::Members) Extended::RaiseOverflow();
    return std::numeric_limits<float>::infinity();  // ends the loop, as passing the maximum does
}

float Step(const SearchOptions& options, std::uint8_t reihe, float v) {
    return options.stepping == Stepping::NextHigher ? Resistor::StepUp(reihe, v) : StepThrough(options, v);
}

// The first value of a stepped resistor. A list's first value is the minimum itself when listed, else
// the first one above it that the walk reaches before passing max (reaching it too, with maxIncluded);
// false when there is none.
bool First(const SearchOptions& options, float min, float& first,
           float max = std::numeric_limits<float>::infinity(), bool maxIncluded = false) {
    if (options.stepping != Stepping::Listed) {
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

// The result line's columns: rl, ru, the sum, the deviation, the voltage and the spread,
// each a FloatToEng text with its decimals and width, and the blanks after it.
struct Column {
    int decimals;
    int width;
    int gap;
};
constexpr Column kColumns[6] = {{2, 7, 1}, {2, 7, 1}, {3, 8, 2}, {2, 9, 1}, {3, 8, 2}, {2, 7, 0}};

template <std::size_t K>
inline char* Gap(char* p) {
    for (int i = 0; i < kColumns[K].gap; ++i) *p++ = ' ';
    return p;
}

// The result lines' decimal separator: '.' known at compile time, so the common lines are written
// as if there were no other, or one given at run time.
struct DotSeparator {
    static constexpr char Get() { return '.'; }
};
struct GivenSeparator {
    char separator;
    char Get() const { return separator; }
};

// Column K's text of v (a float or the extended sum) at p: the shortcut inline
// (MyStringsShort.h), WriteFloatToEng where it leaves the text to the full route.
template <std::size_t K, class V, class S>
inline char* WriteText(char* p, V v, S s) {
    static_assert(kColumns[K].decimals == 2 || kColumns[K].decimals == 3);
    std::uint64_t significand = 0;
    unsigned signExponent = 0;
    MyStrings::Short::BitsOf(v, significand, signExponent);
    if (char* end = MyStrings::Short::Write<kColumns[K].decimals>(p, kColumns[K].width, true, significand,
                                                                  signExponent)) {
        if constexpr (!std::is_same_v<S, DotSeparator>) {
            if (s.Get() != '.') MyStrings::Short::PutSeparator(end, s.Get());
        }
        return end;
    }
    return MyStrings::WriteFloatToEng(p, kColumns[K].decimals, kColumns[K].width, true, v, s.Get());
}

template <std::size_t K, class V, class S>
inline char* WriteColumn(char* p, V v, S s) {
    return Gap<K>(WriteText<K>(p, v, s));
}

// Writes r's text at p and keeps it in t when it fits (the resistor columns).
template <class S>
inline char* MakeText(char* p, Text& t, float r, S s) {
    static_assert(kColumns[0].decimals == kColumns[1].decimals && kColumns[0].width == kColumns[1].width);
    char* end = WriteText<0>(p, r, s);
    const auto length = static_cast<std::size_t>(end - p);
    if (length < sizeof t.text + 1) {
        std::memcpy(t.text, p, length);
        t.length = static_cast<std::uint8_t>(length);
    }
    return end;
}

// A line: six numbers of at most 30 characters each, their blanks, the write room.
constexpr std::size_t kLineRoom = 6 * 32 + 8 + MyStrings::kTextRoom;

// The pair's result line in line: the resistors' kept texts (made where not yet), then
// the other four columns. Flattened: with the circuit's walks calling it too, the inliner would
// otherwise leave parts of the text shortcut out of line (BM_SearchAllLines 3.2 -> 3.4 ms).
template <class S>
[[gnu::flatten]] inline std::string_view WriteLine(char* line, Text& lowerText, Text& upperText,
                                                   const PairValues& v, S s) {
    char* q = Gap<0>(lowerText.length != 0 ? Put(line, lowerText) : MakeText(line, lowerText, v.rl, s));
    q = Gap<1>(upperText.length != 0 ? Put(q, upperText) : MakeText(q, upperText, v.ru, s));
    q = WriteColumn<2>(q, v.total(), s);
    q = WriteColumn<3>(q, v.deviation, s);
    q = WriteColumn<4>(q, v.u, s);
    q = WriteColumn<5>(q, v.spread, s);
    return {line, static_cast<std::size_t>(q - line)};
}

// The upper resistor's walk, the same for every lower resistor: the first pass steps it
// into stepped and keeps each value (its end value last), later passes replay upper (stepped, or
// the walk given beforehand), so a fault of the stepping comes where the first pass meets it,
// after the lines before it. Moves w.Ru on from the j-th value of the row; false where the row ends.
inline bool NextUpper(WorkingValues& w, const SearchOptions& options, std::size_t j,
                      const std::vector<float>& upper, std::vector<float>& stepped, bool& complete) {
    if (complete) {
        w.Ru = upper[j + 1];
        return j + 2 != upper.size();
    }
    if (stepped.empty()) stepped.push_back(w.Ru);
    w.Ru = Step(options, w.Reihe, w.Ru);
    stepped.push_back(w.Ru);
    complete = w.Ru >= w.RuMax;
    return !complete;
}

// The pairs a walk has evaluated: their count and the last of them (whose tolerance
// extremes are worked out at the end when they were deferred).
struct Tally {
    std::size_t evaluated = 0;
    float lastRu = 0;
    float lastRl = 0;
    bool pending = false;  // the last pair's tolerance extremes are not in w yet (a bisected row)
};

// Decides when a walk works out the tolerance extremes. This form, that of every branch but the
// plain tap branch (Defers), works them out with each pair's voltage and walks every row pair by pair.
template <class R, Variable V, bool Defers = std::is_same_v<R, PlainReal>&& V == Variable::Tap>
struct ToleranceDeferral {
    const Evaluator<R, V>& evaluate;

    ToleranceDeferral(const Evaluator<R, V>& evaluator, const WorkingValues&) : evaluate(evaluator) {}

    // The pair in w evaluated: its voltage and deviation, its tolerance extremes unless deferred.
    Pair Evaluate(WorkingValues& w, Tally&) const { return evaluate(w); }

    // The tolerance extremes of the pair in w, where Evaluate deferred them (a pair looked at, p its
    // voltage and deviation); false where the pair is not to be looked at after all.
    bool Complete(WorkingValues&, const Pair&) const { return true; }

    // Scans a replayed row (the upper walk stepped and kept, in upper) where the tolerance extremes are
    // deferred; false where the row is to be walked pair by pair.
    template <class Note>
    bool ScanRow(WorkingValues&, bool, const std::vector<float>&, const float*, Tally&, const Note&) const {
        return false;
    }

    // Whether ScanRange may scan a row's pairs: never here.
    bool Scans() const { return false; }
    template <class Note>
    void ScanRange(WorkingValues&, const std::vector<float>&, std::size_t, std::size_t, const float*, Tally&,
                   const Note&) const {}

    // The end state, also when a fault ends the walk.
    void Finish(WorkingValues&, const Tally&) const {}
};

// The plain tap branch's three results lie between Ul and Uh (the resistor fractions are below 1),
// so with voltages of magnitude at most 1e37 no store can overflow either: then the tolerance
// extremes of a pair that is not listed are never seen, and are worked out only for a pair that is
// looked at and, at the end, for the last pair evaluated; a replayed row is scanned
// (Evaluator::Scan), its pairs not looked at only counted.
template <class R, Variable V>
struct ToleranceDeferral<R, V, true> {
    const Evaluator<R, V>& evaluate;
    bool defer;

    static bool Bounded(const WorkingValues& w) {
        constexpr float kBound = 1e37f;
        return std::fabs(w.Uh) <= kBound && std::fabs(w.Um) <= kBound && std::fabs(w.Ul) <= kBound;
    }

    ToleranceDeferral(const Evaluator<R, V>& evaluator, const WorkingValues& w)
        : evaluate(evaluator), defer(Bounded(w)) {}

    Pair Evaluate(WorkingValues& w, Tally& tally) const {
        if (!defer) return evaluate(w);
        tally.lastRu = w.Ru;
        tally.lastRl = w.Rl;
        return evaluate.Voltage(w);
    }

    bool Complete(WorkingValues& w, const Pair&) const {
        if (defer) evaluate.Tolerances(w, w.Ru, w.Rl);
        return true;
    }

    // A replayed row (the upper walk stepped and kept in upper, the end value last): the pairs not
    // looked at are only counted, the others go to note(j, pair), and the row ends as NextUpper ends
    // it (w.Ru on the end value, the last pair noted). closest is the nearest distance so far, null
    // without stats.
    template <class Note>
    bool ScanRow(WorkingValues& w, bool replayed, const std::vector<float>& upper, const float* closest,
                 Tally& tally, const Note& note) const {
        if (!defer || !replayed) return false;
        const std::size_t n = upper.size() - 1;
        ScanRange(w, upper, 0, n, closest, tally, note);
        tally.lastRu = upper[n - 1];
        tally.lastRl = w.Rl;
        w.Ru = upper[n];
        return true;
    }

    // Whether ScanRange may scan a row's pairs (the extremes deferred).
    bool Scans() const { return defer; }

    // The pairs upper[begin] to upper[end - 1] of a replayed row, as ScanRow goes through them.
    template <class Note>
    void ScanRange(WorkingValues& w, const std::vector<float>& upper, std::size_t begin, std::size_t end,
                   const float* closest, Tally& tally, const Note& note) const {
        const float noStats = -std::numeric_limits<float>::infinity();
        Pair found{};
        for (std::size_t j = begin;;) {
            const std::size_t k =
                evaluate.Scan(upper.data(), j, end, w.MaxErr, closest ? *closest : noStats, found);
            tally.evaluated += k - j;
            if (k == end) break;
            w.Ru = upper[k];
            tally.lastRu = w.Ru;
            tally.lastRl = w.Rl;
            note(k, found);
            j = k + 1;
        }
    }

    void Finish(WorkingValues& w, const Tally& tally) const {
        if (defer && tally.evaluated > 0) evaluate.Tolerances(w, tally.lastRu, tally.lastRl);
    }
};

// ---- The divider in its circuit -------------------------------------------------------
// A search whose circuit is not bare walks with these forms over R (the checked value, or PlainReal
// where no formula can fault). Every pair's voltage comes from the loaded formula; the bounds and the
// extremes are worked out for a pair looked at only (listed, or nearer than the closest so far),
// which the bounds, and with the worst case asked for the extremes, may drop: so a pair they drop is
// neither listed nor the closest.
template <class R>
struct InCircuit {};

template <class R, Variable V>
struct Evaluator<InCircuit<R>, V> {
    Circuit c;
    bool loaded;
    bool biased;
    bool bounded;
    bool currentBounded;
    float target;
    R base, span, current;  // the search's terms (span and the current cannot fault)
    R rlp = 0;              // the row's lower resistor in parallel with the load

    Evaluator(const WorkingValues& w, const SearchOptions& options)
        : c(options.circuit),
          loaded(c.load != Circuit::kNone),
          biased(c.tapCurrent != 0.0f),
          bounded(!c.Unbounded()),
          currentBounded(c.currentMin != 0.0f || c.currentMax != Circuit::kNone),
          target(Target<V>(w)),
          base(Branch::Base<V>(R(w.Um), R(w.Ul))),
          span(Branch::Span<V>(R(w.Uh), R(w.Um), R(w.Ul))),
          current(c.tapCurrent) {}

    R Parallel(R rl) const { return loaded ? Branch::WithLoad(rl, R(c.load)) : rl; }

    void Row(const WorkingValues& w) { rlp = Parallel(R(w.Rl)); }

    Pair operator()(WorkingValues& w) const {
        const float u = StoreOf(Branch::LoadedVoltage<V>(base, span, R(w.Ru), rlp, current, biased));
        return {u, StoreOf(R(u) - R(target))};
    }

    // A bound on |voltage| + |target| over the row's pairs with upper values from low to high: below
    // 1e38 no store of the row can overflow.
    long double RowBound(float low, float high) const {
        static_assert(std::is_same_v<R, PlainReal>);
        const long double b = std::fabs(base.v), s = std::fabs(span.v), i = std::fabs(current.v);
        const long double r = rlp.v, t = std::fabs(static_cast<long double>(target));
        if constexpr (V == Variable::Tap) return b + s + i * r + t;
        if constexpr (V == Variable::Top) return s * high / r + b + i * high + t;
        if constexpr (V == Variable::Bottom) return b + s * r / low + i * r + t;
    }

    // The plain walk's row scan: the first of the upper values ru[j] to ru[n - 1] whose pair is looked
    // at (|deviation| <= maxErr or < closest), its voltage and deviation in found, or (Checked) whose
    // voltage or deviation overflows its store (overflow set); n when there is none. The same
    // operations as operator(), the terms held in registers.
    template <bool Checked>
    std::size_t Scan(const float* ru, std::size_t j, std::size_t n, float maxErr, float closest, Pair& found,
                     bool& overflow) const {
        static_assert(std::is_same_v<R, PlainReal>);
        const long double tap = target;
        for (; j < n; ++j) {
            const R u = Branch::LoadedVoltage<V>(base, span, R(ru[j]), rlp, current, biased);
            if constexpr (Checked) {
                if (!(std::fabs(u.v) < Extended::kFloatOverflowLimit)) break;
            }
            const float stored = Extended::NearestFloat(u.v);
            const long double deviation = static_cast<long double>(stored) - tap;
            if constexpr (Checked) {
                if (!(std::fabs(deviation) < Extended::kFloatOverflowLimit)) break;
            }
            const float distance = std::fabs(Extended::NearestFloat(deviation));
            if (distance <= maxErr || distance < closest) {
                found = {stored, Extended::NearestFloat(deviation)};
                return j;
            }
        }
        overflow = j < n;
        return j;
    }

    // The bounds at nominal values, the solved voltage u in its place: the total, the current through
    // the upper resistor and each resistor's power.
    bool WithinBounds(const WorkingValues& w, float u) const {
        const R ru = w.Ru, rl = w.Rl;
        const R total = ru + rl;
        if (total < R(c.totalMin) || total > R(c.totalMax)) return false;
        const R uh = V == Variable::Top ? R(u) : R(w.Uh);
        const R um = V == Variable::Tap ? R(u) : R(w.Um);
        const R ul = V == Variable::Bottom ? R(u) : R(w.Ul);
        const R upperDrop = uh - um;
        const R current = upperDrop / ru;
        if (currentBounded) {
            const R magnitude = Magnitude(current);
            if (magnitude < R(c.currentMin) || magnitude > R(c.currentMax)) return false;
        }
        if (c.maxPower == Circuit::kNone) return true;
        const R lowerDrop = um - ul;
        return !(upperDrop * current > R(c.maxPower)) && !(lowerDrop * lowerDrop / rl > R(c.maxPower));
    }

    // The extremes over the corners of the resistors' tolerance and of the two given voltages the
    // solved one depends on (v +- T |v|, the corners v (1 + T) and v (1 - T)), the least in UTolA, the
    // greatest in UTolB, and their spread; false where the worst case is asked for and an extreme lies
    // farther than MaxErr from the target. For any positive resistors the solved voltage rises with
    // each given voltage it takes, but for the top branch's bottom and the bottom branch's top, where
    // it falls (the node equation's partial derivatives: rlp / (ru + rlp), ru / (ru + rlp), 1 + ru / rlp,
    // -ru / rlp, -rlp / ru, 1 + rlp / ru). So the least lies at one corner of the given voltages and
    // the greatest at the opposite one, each over the four corners of the resistors; its direction in
    // a resistor turns with the signs of the terms, so those four are all worked out.
    bool Extremes(WorkingValues& w) const {
        const R up = R(1) + R(w.Tol), down = R(1) - R(w.Tol);
        const R ruCorner[2] = {up * R(w.Ru), down * R(w.Ru)};
        const R rlpCorner[2] = {Parallel(up * R(w.Rl)), Parallel(down * R(w.Rl))};
        const R given[3] = {R(w.Uh), R(w.Um), R(w.Ul)};
        const R tUp = R(1) + R(c.voltageTol), tDown = R(1) - R(c.voltageTol);
        // Given voltage k's lower (or higher) corner.
        const auto corner = [&](int k, bool lower) {
            const R p = given[k] * tUp, q = given[k] * tDown;
            return (p < q) == lower ? p : q;
        };
        // The given voltages the branch takes (the solved one's entry is never read), and whether the
        // solved voltage rises with each.
        constexpr int a = V == Variable::Top ? 1 : 0;
        constexpr int b = V == Variable::Bottom ? 1 : 2;
        constexpr bool aRises = V != Variable::Bottom, bRises = V != Variable::Top;
        // Without a voltage tolerance one pass over the resistors' corners gives both extremes.
        const int passes = c.voltageTol != 0.0f ? 2 : 1;
        R ends[2] = {0, 0};
        for (int pass = 0; pass < passes; ++pass) {
            R u3[3] = {given[0], given[1], given[2]};
            if (passes == 2) {
                const bool least = pass == 0;
                u3[a] = corner(a, aRises == least);
                u3[b] = corner(b, bRises == least);
            }
            const R cornerBase = Branch::Base<V>(u3[1], u3[2]);
            const R cornerSpan = Branch::Span<V>(u3[0], u3[1], u3[2]);
            bool first = true;
            for (const R& ru : ruCorner) {
                for (const R& rlp : rlpCorner) {
                    const R u = Branch::LoadedVoltage<V>(cornerBase, cornerSpan, ru, rlp, current, biased);
                    if (pass == 0 && (first || u < ends[0])) ends[0] = u;
                    if (pass == passes - 1 && (first || u > ends[1])) ends[1] = u;
                    first = false;
                }
            }
        }
        w.UTolA = StoreOf(ends[0]);
        w.UTolB = StoreOf(ends[1]);
        w.TolSpread = StoreOf(R(Extended::Fabs(Extended::Real(w.UTolB) - w.UTolA)));
        if (!c.worstCase) return true;
        return std::fabs(StoreOf(R(w.UTolA) - R(target))) <= w.MaxErr &&
               std::fabs(StoreOf(R(w.UTolB) - R(target))) <= w.MaxErr;
    }
};

// The circuit's walk goes pair by pair, and ends with the tolerance fields of w as they were before it
// (the extremes of a pair are in its PairValues), so a search split in chunks ends as one walk does.
template <class R, Variable V>
struct ToleranceDeferral<InCircuit<R>, V, false> {
    const Evaluator<InCircuit<R>, V>& evaluate;
    float uTolA, uTolB, spread;

    ToleranceDeferral(const Evaluator<InCircuit<R>, V>& evaluator, const WorkingValues& w)
        : evaluate(evaluator), uTolA(w.UTolA), uTolB(w.UTolB), spread(w.TolSpread) {}

    Pair Evaluate(WorkingValues& w, Tally&) const { return evaluate(w); }
    bool Complete(WorkingValues& w, const Pair& p) const {
        return (!evaluate.bounded || evaluate.WithinBounds(w, p.u)) && evaluate.Extremes(w);
    }

    // A replayed row on the plain walk (the upper walk stepped and kept in upper, the end value last):
    // the pairs not looked at are only counted, as the tap branch's deferral scans (closest the nearest
    // distance so far, null without stats); a store that overflows is raised at its pair.
    template <class Note>
    bool ScanRow(WorkingValues& w, bool replayed, const std::vector<float>& upper, const float* closest,
                 Tally& tally, const Note& note) const {
        if constexpr (!std::is_same_v<R, PlainReal>) {
            return false;
        } else {
            if (!replayed) return false;
            const std::size_t n = upper.size() - 1;
            const float noStats = -std::numeric_limits<float>::infinity();
            const bool safe = n == 0 || evaluate.RowBound(upper.front(), upper[n - 1]) < 1e38L;
            for (std::size_t j = 0;;) {
                Pair found{};
                bool overflow = false;
                const float nearest = closest ? *closest : noStats;
                const std::size_t k = safe ? evaluate.template Scan<false>(upper.data(), j, n, w.MaxErr,
                                                                           nearest, found, overflow)
                                           : evaluate.template Scan<true>(upper.data(), j, n, w.MaxErr,
                                                                          nearest, found, overflow);
                tally.evaluated += k - j;
                if (k == n) break;
                w.Ru = upper[k];
                if (overflow) found = evaluate(w);  // raises the overflow
                note(k, found);
                j = k + 1;
            }
            w.Ru = upper[n];
            return true;
        }
    }

    void Finish(WorkingValues& w, const Tally&) const {
        w.UTolA = uTolA;
        w.UTolB = uTolB;
        w.TolSpread = spread;
    }
};

// Whether a walk over R may bound its rows by bisection: the bare divider's.
template <class R>
constexpr bool kBisects = true;
template <class R>
constexpr bool kBisects<InCircuit<R>> = false;

// The tolerance extremes of the last pair evaluated, into w where a bisected row left them out.
template <class Evaluate>
inline void StorePending(const Evaluate& evaluate, WorkingValues& w, Tally& tally) {
    if (!tally.pending) return;
    evaluate.Tolerances(w, tally.lastRu, tally.lastRl);
    tally.pending = false;
}

// The end state, also when a fault ends the walk.
template <class R, class Deferral>
inline void FinishWalk(const Deferral& deferral, WorkingValues& w, Tally& tally, SearchStats* stats) {
    if constexpr (kBisects<R>) StorePending(deferral.evaluate, w, tally);
    deferral.Finish(w, tally);
    if (stats) stats->evaluated = tally.evaluated;
}

// Rows shorter than this are walked: their bisection would cost as much.
constexpr std::size_t kShortestBisectedRow = 8;

// A replayed row bounded by bisection (RowBisection.h), where its stores cannot overflow: the pairs the
// walk would look at are evaluated and noted (note(j, pair), w.Ru on the pair), the others only counted,
// and the row ends as the walk ends it (w.Ru on the end value), its last pair's tolerance extremes pending.
// nearest: the walk's closest distance so far (null without stats); closest: the row's nearest pair may
// replace it (it is farther than MaxErr, or the row hands over only its first listed pairs). False
// where the row is to be walked.
template <class R, Variable V, class Deferral, class Note>
bool BisectRow(WorkingValues& w, const SearchOptions& options, const std::vector<float>& upper,
               RowApproximation<V>& approximation, const Evaluator<R, V>& evaluate, const Deferral& deferral,
               Tally& tally, std::vector<std::size_t>& picks, const float* nearest, bool closest,
               const Note& note) {
    if constexpr (!kBisects<R>) {
        return false;
    } else {
        const std::size_t n = upper.size() - 1;
        if (n < kShortestBisectedRow) return false;
        approximation.Row(w.Rl);
        if (!approximation.Safe(upper.front(), upper[n - 1], w.Tol)) return false;
        const std::size_t start = tally.evaluated;
        const auto exact = [&](std::size_t j) {
            w.Ru = upper[j];
            return approximation.Sign() * evaluate.Voltage(w).deviation;
        };
        const auto look = [&](std::size_t j) {
            w.Ru = upper[j];
            tally.evaluated = start + j;
            tally.pending = false;
            note(j, deferral.Evaluate(w, tally));
        };
        const auto lookRange = [&](std::size_t begin, std::size_t end) {
            if (!deferral.Scans()) {
                for (std::size_t j = begin; j < end; ++j) look(j);
                return;
            }
            tally.evaluated = start + begin;
            tally.pending = false;
            deferral.ScanRange(w, upper, begin, end, nearest, tally, note);
        };
        LookAtRow(approximation, upper.data(), n, w.MaxErr, closest, options.pick, options.keep, exact, look,
                  lookRange, picks);
        tally.evaluated = start + n;
        tally.lastRu = upper[n - 1];
        tally.lastRl = w.Rl;
        tally.pending = true;
        w.Ru = upper[n];
        return true;
    }
}

// The first values of both walks (a fixed resistor's stays as given); false where a walk has none.
template <Variable V>
inline bool FirstValues(const WorkingValues& w, const SearchOptions& options, float& ruFirst,
                        float& rlFirst) {
    return (options.ruFixed || First(options, w.RuMin, ruFirst, w.RuMax)) &&
           (options.rlFixed || First(options, w.RlMin, rlFirst, w.RlMax, V == Variable::Bottom));
}

// The walk over both resistors: the lower one a row at a time, the upper one along each
// row. Each pair evaluated is noted for the stats and, within MaxErr, handed to sink with
// its line: sink(values, line). The lower resistor's text is made once a row and each
// upper resistor's once a search.
template <class R, Variable V, class Sink>
std::size_t WalkPairs(WorkingValues& w, const SearchOptions& options, const Sink& sink, bool bisect) {
    SearchStats* const stats = options.stats;
    if (stats) *stats = SearchStats{};
    float ruFirst = w.Ru;
    float rlFirst = w.Rl;
    if (!FirstValues<V>(w, options, ruFirst, rlFirst)) return 0;
    std::vector<float> stepped;
    bool upperComplete = options.upperWalk && !options.ruFixed;
    const std::vector<float>& upper = upperComplete ? *options.upperWalk : stepped;
    std::vector<Text> upperText;
    Text lowerText{};
    char line[kLineRoom];
    float closest = options.nearerThan;
    Evaluator<R, V> evaluate(w, options);
    const ToleranceDeferral<R, V> deferral(evaluate, w);
    Tally tally;
    RowApproximation<V> approximation(w);
    std::vector<std::size_t> picks;
    // The pair in w, the j-th of its row, evaluated: noted for the stats and listed when it is looked at.
    const auto note = [&](std::size_t j, const Pair& p) {
        ++tally.evaluated;
        const float distance = std::fabs(p.deviation);
        if (distance <= w.MaxErr || (stats && distance < closest)) {
            if (!deferral.Complete(w, p)) return;
            const PairValues values{w.Rl, w.Ru, p.deviation, p.u, w.UTolA, w.UTolB, w.TolSpread};
            if (stats && distance < closest) {
                closest = distance;
                ++stats->nearer;
                stats->any = true;
                stats->closest = values;
            }
            if (distance <= w.MaxErr) {
                if (upperText.size() <= j) upperText.resize(j + 1, Text{});
                sink(values, options.separator == '.'
                                 ? WriteLine(line, lowerText, upperText[j], values, DotSeparator{})
                                 : WriteLine(line, lowerText, upperText[j], values,
                                             GivenSeparator{options.separator}));
            }
        }
    };
    try {
        if (!options.rlFixed) w.Rl = rlFirst;
        for (;;) {
            if (!options.ruFixed) w.Ru = ruFirst;
            lowerText.length = 0;
            if (stats && !options.ruFixed && !upperComplete) ++stats->upperWalks;
            evaluate.Row(w);
            const bool replayed = !options.ruFixed && upperComplete;
            if (!(replayed && bisect &&
                  BisectRow(w, options, upper, approximation, evaluate, deferral, tally, picks,
                            stats ? &closest : nullptr,
                            stats && (options.pick == RowPick::Lowest || !(closest <= w.MaxErr)), note))) {
                if constexpr (kBisects<R>) StorePending(evaluate, w, tally);
                if (!deferral.ScanRow(w, replayed, upper, stats ? &closest : nullptr, tally, note)) {
                    for (std::size_t j = 0;; ++j) {
                        note(j, deferral.Evaluate(w, tally));
                        if (options.ruFixed || !NextUpper(w, options, j, upper, stepped, upperComplete))
                            break;
                    }
                }
            }
            if (options.rlFixed) break;
            w.Rl = Step(options, w.Reihe, w.Rl);
            if (V == Variable::Bottom ? w.Rl > w.RlMax : w.Rl >= w.RlMax) break;
        }
    } catch (...) {
        FinishWalk<R>(deferral, w, tally, stats);
        throw;
    }
    FinishWalk<R>(deferral, w, tally, stats);
    return tally.evaluated;
}

template <class R, class Sink>
std::size_t WalkBranch(WorkingValues& w, Variable variable, const SearchOptions& options, const Sink& sink,
                       bool bisect = false) {
    switch (variable) {
        case Variable::Top: return WalkPairs<R, Variable::Top>(w, options, sink, bisect);
        case Variable::Bottom: return WalkPairs<R, Variable::Bottom>(w, options, sink, bisect);
        case Variable::Tap: break;
    }
    return WalkPairs<R, Variable::Tap>(w, options, sink, bisect);
}

// No formula of the circuit can fault beyond those of the bare search: a load above 0 (or none) and
// a finite tap current keep every denominator positive and every term in the extended range. (Used where the
// plain loop is the extended one.)
[[maybe_unused]] bool CircuitFaultsImpossible(const Circuit& c) {
    return c.load > 0.0f && std::isfinite(c.tapCurrent);
}

template <class Sink>
std::size_t SearchWith(WorkingValues& w, Variable variable, const SearchOptions& options, const Sink& sink) {
    // The plain loop computes in long double, which is the extended value only on the x87.
    if (!options.circuit.Bare()) {
        if constexpr (Extended::kRealIsLongDouble) {
            if (FaultsImpossible(w, options) && CircuitFaultsImpossible(options.circuit))
                return WalkBranch<InCircuit<PlainReal>>(w, variable, options, sink);
        }
        return WalkBranch<InCircuit<X>>(w, variable, options, sink);
    }
    const bool faultless = FaultsImpossible(w, options);
    if constexpr (Extended::kRealIsLongDouble) {
        if (faultless) return WalkBranch<PlainReal>(w, variable, options, sink, true);
    }
    return WalkBranch<X>(w, variable, options, sink, faultless);
}

bool Positive(float r) { return r > 0.0f && std::isfinite(r); }

}  // namespace

void AppendResultLine(std::string& line, const PairValues& pair, char separator) {
    const Extended::Real values[6] = {pair.rl, pair.ru, pair.total(), pair.deviation, pair.u, pair.spread};
    line.clear();
    for (std::size_t k = 0; k < 6; ++k) {
        MyStrings::AppendFloatToEng(line, kColumns[k].decimals, kColumns[k].width, true, values[k],
                                    separator);
        line.append(static_cast<std::size_t>(kColumns[k].gap), ' ');
    }
}

float NextValue(const SearchOptions& options, std::uint8_t reihe, float v) { return Step(options, reihe, v); }

bool FirstValue(const SearchOptions& options, float min, float& first, float max, bool maxIncluded) {
    return First(options, min, first, max, maxIncluded);
}

void UseSeries(SearchOptions& options, ESeries::Id series) {
    options.stepping = ESeries::FromTable(series) ? Stepping::Members : Stepping::NextHigher;
    options.values = nullptr;
    options.table = series;
}

bool FaultsImpossible(const WorkingValues& w, SearchOptions options) {
    float ruFirst = w.Ru;
    float rlFirst = w.Rl;
    if (!options.ruFixed && !First(options, w.RuMin, ruFirst)) return false;
    if (!options.rlFixed && !First(options, w.RlMin, rlFirst)) return false;
    return std::isfinite(w.Uh) && std::isfinite(w.Um) && std::isfinite(w.Ul) && std::fabs(w.Tol) < 1.0f &&
           Positive(ruFirst) && Positive(rlFirst);
}

namespace {

// Hands each listed pair to a PairSink with its line.
auto ToPairSink(const PairSink& sink) {
    return [&sink](const PairValues& values, std::string_view line) {
        ListedPair pair;
        static_cast<PairValues&>(pair) = values;
        pair.line = line;
        sink(pair);
    };
}

}  // namespace

std::size_t Search(WorkingValues& w, Variable variable, SearchOptions options, const PairSink& sink) {
    return SearchWith(w, variable, options, ToPairSink(sink));
}

std::size_t Search(WorkingValues& w, Variable variable, SearchOptions options, const LineSink& sink) {
    return SearchWith(w, variable, options,
                      [&sink](const PairValues&, std::string_view line) { sink(line); });
}

std::size_t SearchChecked(WorkingValues& w, Variable variable, SearchOptions options, const PairSink& sink) {
    if (!options.circuit.Bare()) return WalkBranch<InCircuit<X>>(w, variable, options, ToPairSink(sink));
    return WalkBranch<X>(w, variable, options, ToPairSink(sink));
}

}  // namespace Divider
