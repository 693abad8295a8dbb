// SPDX-License-Identifier: MIT
// Internal to the core and its tests: the search's checked loop on its own.
#pragma once

#include <cstddef>

#include "Divider.h"

namespace Divider {

// Search with every operation checked whatever the inputs: what Search runs when a fault
// is possible, so the tests can hold the plain loop against it.
std::size_t SearchChecked(WorkingValues& w, Variable variable, SearchOptions options, const PairSink& sink);

}  // namespace Divider
