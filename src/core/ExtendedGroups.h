// SPDX-License-Identifier: MIT
// The engineering text's groups: a value as n * 10^g with g a multiple of three and n
// in [1, 1000), where g = 3 * floor(floor(log10l |v|) / 3) and n = |v| / expl(g * ln10)
// rounded once to the extended format, exactly as the x87's log10l and expl give them.
// Each backend finds them its own way (ExtendedX87Groups.h, ExtendedMpfrGroups.h) from the
// shared table (ExtendedGroupTable.h) with the same results, through the same interface:
// the tables it builds once (GroupTables) and GroupOf(tables, value).
#pragma once

#include "ExtendedGroupTable.h"

#if VARDIN_EXTENDED_MPFR
#include "ExtendedMpfrGroups.h"
#else
#include "ExtendedX87Groups.h"
#endif
