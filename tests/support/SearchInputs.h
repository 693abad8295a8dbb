// SPDX-License-Identifier: MIT
// Working values for the search as the window's defaults give them.
#pragma once

#include "WorkingValues.h"

// The window's inputs after a default "go": 5 V over the divider, 1.275 V wanted at the tap,
// 0 V at the bottom, both resistors bounded by 1 and 10e6.
Divider::WorkingValues DefaultInputs();
