// SPDX-License-Identifier: MIT
#include "Extended.h"

#include <cstdint>

namespace Extended {

namespace {

// Looks up a value's decimal exponent in a table of decade boundaries instead of taking a
// logarithm, and defines the throws by which the checked arithmetic reports its faults.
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
    // Subtracting the first entry's k turns the guessed exponent into an index, which needs
    // consecutive k; EntryHolding clamps and corrects it.
    const int i =
        EntryHolding(table.low, kDecades, DecimalExponentGuess(BinaryExponent(a)) - kDecadeEntries[0].k, a);
    return kDecadeEntries[i].k;
}

void RaiseDivisionByZero() { throw Fault(kDivisionByZero); }
void RaiseInvalidOperation() { throw Fault(kInvalidOperation); }
void RaiseOverflow() { throw Fault(kOverflow); }

}  // namespace Extended
