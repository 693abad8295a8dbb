// SPDX-License-Identifier: MIT
// The voltage each branch works out from the other two voltages and the resistors, and its
// tolerance extremes: one definition per branch for the search's checked and plain loops, its
// row scan and the Tune page. R is any real with + - * / (the checked extended value, the plain
// one, long double); the operations and their order fix the result's bits and which fault a
// formula raises.
#pragma once

#include "Divider.h"

namespace Divider::Branch {

// The voltage the branch starts from: Ul for the tap, Um for the top and the bottom.
template <Variable V, class R>
inline R Base(R um, R ul) {
    return V == Variable::Tap ? ul : um;
}

// The difference the branch scales: Uh - Ul for the tap, Um - Ul for the top, Uh - Um for the bottom.
template <Variable V, class R>
inline R Span(R uh, R um, R ul) {
    if constexpr (V == Variable::Tap) return uh - ul;
    if constexpr (V == Variable::Top) return um - ul;
    if constexpr (V == Variable::Bottom) return uh - um;
}

// Where the tap formula multiplies by rl: after the division (the search's order) or before it
// (the Tune page's with the upper resistor paralleled). The two round differently, and for rl = 0
// with ru + rl = 0 one divides 0 by 0 (invalid) where the other divides span by 0.
enum class TapOrder { DivideFirst, MultiplyFirst };

// The branch's voltage over base and span: the tap base + span rl / (ru + rl), the top
// base + span ru / rl, the bottom base - span rl / ru.
template <Variable V, TapOrder O = TapOrder::DivideFirst, class R>
inline R Voltage(R base, R span, R ru, R rl) {
    if constexpr (V == Variable::Tap && O == TapOrder::DivideFirst) return base + (span / (ru + rl)) * rl;
    if constexpr (V == Variable::Tap && O == TapOrder::MultiplyFirst) return base + rl * span / (ru + rl);
    if constexpr (V == Variable::Top) return (span * ru) / rl + base;
    if constexpr (V == Variable::Bottom) return base - (span * rl) / ru;
}

// The same from the three voltages.
template <Variable V, TapOrder O = TapOrder::DivideFirst, class R>
inline R Voltage(R uh, R um, R ul, R ru, R rl) {
    return Voltage<V, O>(Base<V>(um, ul), Span<V>(uh, um, ul), ru, rl);
}

// The lower resistor in parallel with the load, rl RL / (rl + RL).
template <class R>
inline R WithLoad(R rl, R load) {
    return rl * load / (rl + load);
}

// The branch's voltage in its circuit, from the node equation (Uh - Um) / ru = (Um - Ul) / rlp + I
// with rlp the lower resistor in parallel with the load (rl itself without one):
//   tap     base + (span - I ru) / (ru + rlp) * rlp
//   top     span ru / rlp + base + I ru
//   bottom  base - span rlp / ru + I rlp
// the bare formula on rlp, the current entering the tap's span first and the others' sum last (where
// it is not 0, biased), so with I = 0 each has the bits of Voltage on rlp.
template <Variable V, class R>
inline R LoadedVoltage(R base, R span, R ru, R rlp, R current, bool biased) {
    if constexpr (V == Variable::Tap) {
        return Voltage<V>(base, biased ? span - current * ru : span, ru, rlp);
    } else {
        const R u = Voltage<V>(base, span, ru, rlp);
        if (!biased) return u;
        if constexpr (V == Variable::Top) return u + current * ru;
        if constexpr (V == Variable::Bottom) return u + current * rlp;
    }
}

// The same from the three voltages.
template <Variable V, class R>
inline R LoadedVoltage(R uh, R um, R ul, R ru, R rlp, R current, bool biased) {
    return LoadedVoltage<V>(Base<V>(um, ul), Span<V>(uh, um, ul), ru, rlp, current, biased);
}

// The branch's voltage with the resistors scaled by the tolerance, the upper one up and the lower one
// down (UpperUp) or the other way round, over the terms t gives: base(), span() and rl(); up() and
// down(), 1 + Tol and 1 - Tol; and the row terms upRl() and downRl(), up * rl and down * rl (times
// span for the bottom branch), which the search works out once a row.
template <Variable V, bool UpperUp, class R, class T>
inline R AtTolerance(const T& t, R ru) {
    const R ruScale = UpperUp ? t.up() : t.down();
    [[maybe_unused]] const R rlScale = UpperUp ? t.down() : t.up();
    const R rlTerm = UpperUp ? t.downRl() : t.upRl();
    if constexpr (V == Variable::Tap)
        return t.base() + (t.span() / (ruScale * ru + rlTerm)) * t.rl() * rlScale;
    if constexpr (V == Variable::Top) return (ruScale * ru * t.span()) / rlTerm + t.base();
    if constexpr (V == Variable::Bottom) return t.base() - rlTerm / (ruScale * ru);
}

// The tolerance extremes: A with the upper resistor up and the lower one down (on the bottom branch
// the other way round), B the reverse.
template <Variable V, class R, class T>
inline R ToleranceA(const T& t, R ru) {
    return AtTolerance<V, V != Variable::Bottom>(t, ru);
}

template <Variable V, class R, class T>
inline R ToleranceB(const T& t, R ru) {
    return AtTolerance<V, V == Variable::Bottom>(t, ru);
}

}  // namespace Divider::Branch
