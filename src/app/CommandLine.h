// SPDX-License-Identifier: MIT
// The two arguments the program answers without opening its window: --help and --version.
// They are looked for before the application object exists, so they need no display.
#pragma once

#include <cstdio>

namespace Vardin {

// Prints the help or the version text to `out` when argv holds "--help" or "--version" (the first
// of them counts) and returns the exit code: 0, or 1 when the text could not be written. Returns -1
// when neither is there; every other argument is left to the application object.
int InfoOption(int argc, const char* const* argv, std::FILE* out);

}  // namespace Vardin
