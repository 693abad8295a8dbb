// SPDX-License-Identifier: MIT
// vardin-cli combine: one value from two or three resistors of a series or a value list, in series,
// in parallel or mixed.
#pragma once

#include <CLI/CLI.hpp>

#include "Options.h"
#include "Writer.h"

namespace Cli {

struct CombineArgs {
    Text target, series, values, range, parts, error, topology, best, format;
};

void AddCombineOptions(CLI::App* command, CombineArgs& args);

// Checks every input before the search, then lists the combinations; returns the exit status.
int RunCombine(const CombineArgs& args, Writer& out);

}  // namespace Cli
