// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <cstring>

#include "Contact.h"

// VARDIN_VERSION: the project version, from the build.
#ifndef VARDIN_VERSION
#define VARDIN_VERSION ""
#endif

namespace Vardin {

namespace {

// Looks through argv for the first argument that is exactly one of two options and prints that
// option's text to the given stream. The help text is a printf format whose single %s takes the
// home page, while the version text is written as it stands. The result is an exit code, or -1 to
// let the program go on.
const char* const kHelp =
    "Usage: vardin [--help | --version]\n"
    "\n"
    "Vardin dimensions a two-resistor voltage divider from the standard resistor\n"
    "series E6 to E192. It opens one window with the pages AutoFit, Tune and\n"
    "About; every run starts from the same defaults and nothing is saved.\n"
    "\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Qt's own options (such as -platform) work as in every Qt program; any other\n"
    "argument is ignored. Numbers in the window are written with the decimal\n"
    "separator of the locale (LC_ALL, LC_NUMERIC, LANG).\n"
    "\n"
    "Home page: %s\n";

// VARDIN_VERSION must be a string literal, since it is joined to its neighbours at compile time.
const char* const kVersion = "Vardin " VARDIN_VERSION
                             "\n"
                             "Copyright (c) 2026 The Vardin developers\n"
                             "MIT License\n";

}  // namespace

int InfoOption(int argc, const char* const* argv, std::FILE* out) {
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const bool help = std::strcmp(argv[i], "--help") == 0;
        if (!help && std::strcmp(argv[i], "--version") != 0) continue;
        if (help)
            std::fprintf(out, kHelp, Vardin::kHomePage);
        else
            std::fputs(kVersion, out);
        // Output is buffered, so a full disk may show only at the flush.
        return std::fflush(out) == 0 && std::ferror(out) == 0 ? 0 : 1;
    }
    return -1;
}

}  // namespace Vardin
