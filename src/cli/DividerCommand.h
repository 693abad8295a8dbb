// SPDX-License-Identifier: MIT
// vardin-cli divider: the window's search with every series, a value list, sorting and formats.
#pragma once

#include <CLI/CLI.hpp>

#include "Options.h"
#include "Writer.h"

namespace Cli {

struct DividerArgs {
    Text top, tap, bottom, solve, series, error, upper, lower, tolerance, values, sort, best, format, jobs;
    Text load, tapCurrent, total, current, maxPower, voltageTolerance;  // the circuit's terms
    bool worstCase = false;
};

void AddDividerOptions(CLI::App* command, DividerArgs& args);

// Checks every input before the search, then lists the pairs; returns the exit status.
int RunDivider(const DividerArgs& args, Writer& out);

}  // namespace Cli
