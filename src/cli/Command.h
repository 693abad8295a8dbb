// SPDX-License-Identifier: MIT
// A vardin-cli command as a row of main.cpp's table: its name, its line in --help, and what sets
// up its options and runs it.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>

#include "Writer.h"

namespace Cli {

struct Command {
    const char* name;
    const char* description;
    // Adds the options to the command's parser; the function returned runs the command on what
    // they read, once the parse has passed, and returns the exit status.
    std::function<int(Writer&)> (*setUp)(CLI::App& command);
};

// Command::setUp for a command whose options AddOptions reads into an Args, which RunWith takes.
template <typename Args, void (*AddOptions)(CLI::App*, Args&), int (*RunWith)(const Args&, Writer&)>
std::function<int(Writer&)> SetUp(CLI::App& command) {
    auto args = std::make_shared<Args>();
    AddOptions(&command, *args);
    return [args](Writer& out) { return RunWith(*args, out); };
}

}  // namespace Cli
