// SPDX-License-Identifier: MIT
// vardin-cli series: the members of a series in a range, or one value rounded or stepped.
#pragma once

#include <CLI/CLI.hpp>

#include "Options.h"
#include "Writer.h"

namespace Cli {

struct SeriesArgs {
    Text name, from, to, round, next, previous;
};

void AddSeriesOptions(CLI::App* command, SeriesArgs& args);

int RunSeries(const SeriesArgs& args, Writer& out);

}  // namespace Cli
