// SPDX-License-Identifier: MIT
// vardin-cli's exit status and the errors that choose it.
#pragma once

#include <string>

namespace Cli {

inline constexpr const char* kProgram = "vardin-cli";

enum Exit {
    kListed = 0,     // pairs listed, or the series answer given
    kNone = 1,       // no pair listed
    kUsage = 2,      // bad usage or input: nothing on stdout
    kFault = 3,      // the search faulted (arithmetic, out of memory): what came before is on stdout
    kUnwritten = 4,  // the output could not be written
};

// Bad usage or input; message names the option.
struct UsageError {
    std::string message;
};

// Standard output refused a write; reason is the system's.
struct WriteError {
    std::string reason;
};

}  // namespace Cli
