// SPDX-License-Identifier: MIT
#include "SeriesCommand.h"

#include <string>
#include <utility>

#include "Exit.h"
#include "Extended.h"
#include "Input.h"
#include "Results.h"
#include "Series.h"

namespace Cli {
namespace {

// A value to round or step: checked as a float, used as typed (a midpoint decides to the last digit).
Extended::Real ReadValue(const std::string& option, const std::string& text) {
    ReadPositive(option, text, "a series value");
    return ReadNumber(option, text);
}

// At most one of --round, --next, --previous, and none of them with --from or --to.
void CheckExclusions(const SeriesArgs& a) {
    // The order matters: the three single-value options come before --from and --to, so that one
    // is already set when a range option is met. With --next and --to, one is "--next" and the
    // error names both; with --from and --to alone, one stays null and the pair passes.
    const std::pair<const char*, const Text*> given[] = {{"--round", &a.round},
                                                         {"--next", &a.next},
                                                         {"--previous", &a.previous},
                                                         {"--from", &a.from},
                                                         {"--to", &a.to}};
    const char* one = nullptr;
    for (const auto& [name, text] : given) {
        if (!*text) continue;
        if (one) throw UsageError{std::string(one) + " does not go with " + name};
        if (std::string(name) != "--from" && std::string(name) != "--to") one = name;
    }
}

// The members from --from to --to, both included.
void WriteRange(ESeries::Id id, const SeriesArgs& a, Writer& out) {
    // The texts are kept beside the parsed numbers because the errors below quote them.
    const std::string fromText = a.from.value_or("1"), toText = a.to.value_or("10");
    const float from = ReadPositive("--from", fromText, "the range's start");
    // Unlike the start, the end isn't required to be positive here: 0 or a negative number falls
    // below any start and gets the error about the order of the two.
    const float to = ReadReal("--to", toText);
    if (to < from) {
        // The option given is named, the other's default shown.
        if (!a.to) {
            throw UsageError{"--from: " + Shown(fromText) + " is above the end " + toText +
                             " (the default of --to)"};
        }
        if (!a.from) {
            throw UsageError{"--to: " + Shown(toText) + " is below the start " + fromText +
                             " (the default of --from)"};
        }
        throw UsageError{"--to: " + Shown(toText) + " is below the start " + Shown(fromText)};
    }
    // Rounding can land on either side of the start. In E12, 1.3 rounds to 1.2, below it, so one
    // step up gives 1.5; 1.4 rounds to 1.5 and stays. Either way v is the first member not below
    // the start.
    float v = ESeries::Round(id, from);
    if (v < from) v = ESeries::Next(id, v);
    while (v <= to) {
        out.Buffer() += Results::Shortest(v);
        out.Buffer() += '\n';
        // Called after each line so that a long range goes out in blocks instead of piling up in
        // memory.
        out.Wrote();
        try {
            // Without the catch, a range ending near the largest float would fail after its last
            // member had been listed.
            v = ESeries::Next(id, v);
        } catch (const Extended::Fault&) {
            break;  // the member above lies beyond the float range
        }
    }
}

}  // namespace

int RunSeries(const SeriesArgs& a, Writer& out) {
    if (!a.name) throw UsageError{"series: which series? " + SeriesNames(" or ")};
    const ESeries::Id id = ReadSeries(*a.name);
    // Runs before anything is written. Past it at most one of the three options is set, so the
    // order of the branches below doesn't affect the result.
    CheckExclusions(a);
    if (a.round) {
        out.Append(Results::Shortest(ESeries::Round(id, ReadValue("--round", *a.round))) + "\n");
    } else if (a.next) {
        out.Append(Results::Shortest(ESeries::Next(id, ReadValue("--next", *a.next))) + "\n");
    } else if (a.previous) {
        const float v = ESeries::Previous(id, ReadValue("--previous", *a.previous));
        // Written as a negation so that NaN is refused along with 0, rather than printed as a
        // member.
        if (!(v > 0)) {
            throw UsageError{"--previous: " + Shown(*a.previous) + ": " + ESeries::InfoOf(id).name +
                             " has no member below it in single precision"};
        }
        out.Append(Results::Shortest(v) + "\n");
    } else {
        WriteRange(id, a, out);
    }
    // Writer has no destructor that flushes, so short output would be lost without this call. A
    // failed write also throws here, before success is returned.
    out.Flush();
    return kListed;
}

// The options store their values through references to the fields of a, so a must outlive the
// parsing of command.
void AddSeriesOptions(CLI::App* command, SeriesArgs& a) {
    // A name without dashes makes this a positional argument. It isn't marked as required: when
    // left out, a.name stays empty and RunSeries reports it.
    AddText(command, "S", a.name, SeriesNames(" or "), "");
    AddText(command, "--from", a.from, "range start, above 0 (default 1)", "R");
    AddText(command, "--to", a.to, "range end, included (default 10)", "R");
    AddText(command, "--round", a.round,
            "the member nearest to R (above 0); one of --round, --next, --previous, without --from and --to",
            "R");
    AddText(command, "--next", a.next, "the member above R", "R");
    AddText(command, "--previous", a.previous, "the member below R", "R");
}

}  // namespace Cli
