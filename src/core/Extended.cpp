// SPDX-License-Identifier: MIT
#include "Extended.h"

#include <cstdint>

namespace Extended {

namespace {

struct DecadeEntry {
    int k;
    std::uint64_t sig;  // smallest value of decade k = sig * 2^exp (0 for the first)
    int exp;
};
constexpr DecadeEntry kDecadeEntries[] = {
#include "Decades.inc"
};
constexpr int kDecades = static_cast<int>(sizeof kDecadeEntries / sizeof kDecadeEntries[0]);

}  // namespace

int FloorLog10(const Real& a) {
    struct Table {
        Real low[kDecades];
        Table() {
            for (int i = 0; i < kDecades; ++i)
                low[i] = FromBits(kDecadeEntries[i].sig, kDecadeEntries[i].exp);
        }
    };
    static const Table table;
    // First floor(e * log10 2) from the binary exponent e (78913 / 2^18 ~ log10 2; off by
    // at most one, more for a denormal), then on to the decade holding a.
    const long scaled = static_cast<long>(BinaryExponent(a)) * 78913;
    const int estimate = static_cast<int>(scaled >= 0 ? scaled / 262144 : -((-scaled + 262143) / 262144));
    int i = estimate - kDecadeEntries[0].k;
    i = i < 0 ? 0 : i >= kDecades ? kDecades - 1 : i;
    while (i + 1 < kDecades && a >= table.low[i + 1]) ++i;
    while (i > 0 && a < table.low[i]) --i;
    return kDecadeEntries[i].k;
}

void RaiseDivisionByZero() { throw Fault(kDivisionByZero); }
void RaiseInvalidOperation() { throw Fault(kInvalidOperation); }
void RaiseOverflow() { throw Fault(kOverflow); }

}  // namespace Extended
