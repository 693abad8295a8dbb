// SPDX-License-Identifier: MIT
#include "SearchInputs.h"

// Sets the voltages and bounds only; the other fields stay as WorkingValues constructs them.
Divider::WorkingValues DefaultInputs() {
    Divider::WorkingValues w;
    w.Uh = 5.0f;
    w.Um = 1.275f;
    w.Ul = 0.0f;
    w.RlMin = 1.0f;
    w.RlMax = 10e6f;
    w.RuMin = 1.0f;
    w.RuMax = 10e6f;
    return w;
}
