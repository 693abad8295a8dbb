// SPDX-License-Identifier: MIT
#include "CombineCommand.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "Combine.h"
#include "Exit.h"
#include "Extended.h"
#include "Formats.h"
#include "Input.h"
#include "Results.h"
#include "Series.h"

namespace Cli {
namespace {

// The choice options' values, in the order --help and the messages list them.
constexpr Choice<int> kPartsChoices[] = {{"2", 2}, {"3", 3}};
constexpr Choice<Combine::Kinds> kTopologyChoices[] = {{"series", Combine::Kinds::Series},
                                                       {"parallel", Combine::Kinds::Parallel},
                                                       {"mixed", Combine::Kinds::Mixed},
                                                       {"any", Combine::Kinds::Any}};
constexpr Choice<Format> kFormatChoices[] = {
    {"text", Format::Text}, {"csv", Format::Csv}, {"json", Format::Json}};
// Checked while compiling, so a table edited into one that Distinct rejects stops the build
// instead of reaching ReadChoice.
static_assert(Distinct(kPartsChoices) && Distinct(kTopologyChoices) && Distinct(kFormatChoices));

// Kept as text, not as numbers: ReadInputs splices them into the MIN:MAX text, so ReadRange parses
// a default bound the same way as a typed one.
constexpr const char *kDefaultMin = "1", *kDefaultMax = "10M";  // --range

// A search's checked inputs.
struct Inputs {
    Combine::Request request;
    Format format = Format::Text;
    // Built once at the end of ReadInputs from the parsed values; Write pastes it unchanged into
    // the JSON document.
    std::string inputs;  // as JSON
};

// The one path from a float to JSON here: first the shortest text for the value, then that text as
// a JSON number.
std::string Number(float v) { return Results::JsonNumber(Results::Shortest(v)); }

// In the synopsis' order; the value list, the one file read, last.
Inputs ReadInputs(const CombineArgs& a) {
    Inputs in;
    Combine::Request& r = in.request;
    if (!a.target) throw UsageError{"--target is required: the value to make (R)"};
    r.target = ReadPositive("--target", *a.target, "a target");
    // Has to look at the options themselves: once value_or fills in E24 below, a given series
    // can't be told from the default. With --values the id is still read but stays unused.
    if (a.series && a.values) throw UsageError{"--series does not go with --values"};
    const ESeries::Id id = ReadSeries(a.series.value_or("E24"));
    float min = 0, max = 0;
    const std::string range = a.range.value_or(kDefaultMin + std::string(":") + kDefaultMax);
    const auto colon = range.find(':');
    if (colon == std::string::npos) {
        throw UsageError{"--range: " + Shown(range) + " is not MIN:MAX (MIN: or :MAX bounds one side)"};
    }
    // A side left empty is its default, as the message shows it.
    const auto side = [](const std::string& text, const char* otherwise) {
        // A side of nothing but spaces counts as empty too. So ":100" becomes "1:100", "10:"
        // becomes "10:10M" and ":" becomes "1:10M".
        return text.find_first_not_of(' ') == std::string::npos ? std::string(otherwise) : text;
    };
    // Filling in a side can move the colon, so its position is searched again below: in ":100" it
    // is at 0, in "1:100" at 1. The left part was cut before the first colon and holds none, so
    // the first one found is the separator.
    const std::string bounds =
        side(range.substr(0, colon), kDefaultMin) + ":" + side(range.substr(colon + 1), kDefaultMax);
    ReadRange("--range", bounds, bounds.find(':'), "a bound of the range", min, max);
    const Choice<int>& parts = ReadChoice("--parts", a.parts.value_or("2"), kPartsChoices);
    r.parts = parts.value;
    // Without the option r.error keeps the value that Combine::Request starts with, and the JSON
    // inputs report that value.
    if (a.error) r.error = ReadTolerance("--error", *a.error);
    const Choice<Combine::Kinds>& kinds =
        ReadChoice("--topology", a.topology.value_or("any"), kTopologyChoices);
    r.kinds = kinds.value;
    if (a.best) r.best = ReadCount("--best", *a.best, "combinations");
    in.format = ReadChoice("--format", a.format.value_or("text"), kFormatChoices).value;
    // A value list is cut to the range here, while SeriesValues is given the bounds and makes its
    // values within them. Both bounds are included: with 10:100, the values 5, 10, 47, 100 and 220
    // leave 10, 47 and 100. None may be left, a case ReportNone has a message for.
    if (a.values) {
        r.values = ReadValues(*a.values);
        r.values.erase(std::remove_if(r.values.begin(), r.values.end(),
                                      [min, max](float v) { return v < min || v > max; }),
                       r.values.end());
    } else {
        r.values = Combine::SeriesValues(id, min, max);
    }
    // Echoes the values in force, defaults included, so a run without options still shows its
    // range and error. Either "values" (the option's text) or "series" appears, not both.
    // parts.name goes in without quotes because "2" and "3" are valid JSON numbers as they stand.
    in.inputs = "{\"target\": " + Number(r.target) + ", " +
                (a.values ? "\"values\": " + Results::JsonString(*a.values)
                          : "\"series\": " + Results::JsonString(ESeries::InfoOf(id).name)) +
                ", \"range\": {\"min\": " + Number(min) + ", \"max\": " + Number(max) +
                "}, \"parts\": " + parts.name + ", \"error\": " + Number(r.error) +
                ", \"topology\": " + Results::JsonString(kinds.name);
    if (a.best) in.inputs += ", \"best\": " + std::to_string(r.best);
    in.inputs += "}";
    return in;
}

// Appends one object without a separator or line break; Write puts those between objects, and uses
// the same form for "closest".
void AppendJson(std::string& out, const Combine::Combination& c) {
    out += "{\"value_ohm\": " + Number(c.value) + ", \"error\": " + Number(c.error) + ", \"parts_ohm\": [";
    // The topology decides how many entries of c.parts count; the entries after them belong to no
    // part and must not be printed.
    for (int i = 0; i < Combine::Parts(c.topology); ++i) {
        if (i > 0) out += ", ";
        out += Number(c.parts[static_cast<std::size_t>(i)]);
    }
    out += "], \"topology\": " + Results::JsonString(Combine::Name(c.topology)) + "}";
}

// The result in the format; a fault that ended the search goes into the JSON document.
void Write(const Inputs& in, const Combine::Result& result, const std::string* fault, Writer& out) {
    // All three formats append to the writer's own buffer and call Wrote after a complete record,
    // so that call doesn't come in the middle of a row or object. The single Flush at the end also
    // covers a result without records.
    std::string& b = out.Buffer();
    switch (in.format) {
        case Format::Text:
            b += Combine::Header() + "\n";
            for (const Combine::Combination& c : result.combinations) {
                b += Combine::Line(c) + "\n";
                out.Wrote();
            }
            break;
        case Format::Csv:
            b += Combine::kCsvHeader;
            for (const Combine::Combination& c : result.combinations) {
                Combine::AppendCsv(b, c);
                out.Wrote();
            }
            break;
        case Format::Json:
            b += "{\"inputs\": " + in.inputs + ",\n\"combinations\": [";
            for (std::size_t i = 0; i < result.combinations.size(); ++i) {
                b += i == 0 ? "\n" : ",\n";
                AppendJson(b, result.combinations[i]);
                out.Wrote();
            }
            b += result.combinations.empty() ? "]" : "\n]";
            // Written whenever something was evaluated, even if combinations were listed; the text
            // and CSV formats leave the closest one to ReportNone.
            if (result.any) {
                b += ",\n\"closest\": ";
                AppendJson(b, result.closest);
            }
            if (fault) b += ",\n\"fault\": " + Results::JsonString(*fault);
            b += "}\n";
            break;
    }
    out.Flush();
}

// Goes to stderr, so stdout holds nothing but the chosen format. An empty set of candidates is
// told apart from a search that came close but stayed outside the error.
void ReportNone(const Combine::Result& result) {
    if (!result.any) {
        std::fprintf(stderr, "%s: no combination evaluated: no value lies in the range\n", kProgram);
        return;
    }
    std::fprintf(stderr, "%s: no combination within the error; the closest:\n%s\n%s\n", kProgram,
                 Combine::Header().c_str(), Combine::Line(result.closest).c_str());
}

}  // namespace

int RunCombine(const CombineArgs& args, Writer& out) {
    // Outside the try on purpose: a UsageError passes through to the caller before anything is
    // written.
    const Inputs in = ReadInputs(args);
    Combine::Result result;
    std::optional<std::string> fault;
    try {
        result = Combine::Search(in.request);
    } catch (const Extended::Fault& f) {
        fault = f.message();
    } catch (const std::bad_alloc&) {
        fault = "out of memory";
    }
    if (fault) result = {};
    // Runs after a fault as well, so a JSON document is still complete and carries the fault, and
    // text or CSV still gets its header. The message on stderr follows once the output is flushed.
    Write(in, result, fault ? &*fault : nullptr, out);
    if (fault) {
        std::fprintf(stderr, "%s: %s\n", kProgram, fault->c_str());
        return kFault;
    }
    if (!result.combinations.empty()) return kListed;
    ReportNone(result);
    return kNone;
}

// The defaults named in these texts are not taken from the code that applies them: ReadInputs uses
// value_or, kDefaultMin and kDefaultMax, and the error's default comes from Combine::Request.
// Change both places together.
void AddCombineOptions(CLI::App* command, CombineArgs& a) {
    AddText(command, "--target", a.target, "the value to make, in ohms, above 0 (required)", "R");
    AddText(command, "--series", a.series, SeriesNames(" or ") + " (default E24)", "S");
    AddText(command, "--values", a.values,
            "only the values in FILE, one a line ('#' comments; - reads stdin), instead of a series", "FILE");
    AddText(command, "--range", a.range,
            "MIN:MAX bounds of every part, both included, above 0; MIN: or :MAX bounds one side only "
            "(default 1:10M)",
            "MIN:MAX");
    AddText(command, "--parts", a.parts, "at most this many parts (default 2)", TypeName(kPartsChoices));
    AddText(command, "--error", a.error,
            "accepted |relative error|, \"0.1%\" or \"0.001\", from 0 to below 100% (default 0.1%)", "T");
    AddText(command, "--topology", a.topology,
            "the joins taken: series (a+b, a+b+c), parallel (a||b, a||b||c), mixed ((a||b)+c, (a+b)||c) or "
            "any (default); a single part that meets the error always",
            TypeName(kTopologyChoices));
    AddText(command, "--best", a.best, "only the first N combinations, N from 1", "N");
    AddText(command, "--format", a.format, "text (the window's columns, default), csv or json",
            TypeName(kFormatChoices));
}

}  // namespace Cli
