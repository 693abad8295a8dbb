// SPDX-License-Identifier: MIT
// vardin-cli: the divider search and the resistor series on the command line.
//
// Exit status: 0 a pair listed (or a series answer), 1 no pair listed, 2 bad
// usage, a bad number or voltages out of order, 3 a fault of the arithmetic.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Convert.h"
#include "Divider.h"
#include "Extended.h"
#include "Quantity.h"
#include "Results.h"
#include "Series.h"

namespace {

// Lists resistor pairs for a voltage divider, or members of a resistor series, and turns the
// outcome into an exit status. Run builds the parser around two argument structs and passes the
// filled one to RunDivider or RunSeries. RunDivider reads all its texts before Output writes a
// byte, so bad input leaves stdout empty; the pairs found then stream to Output or wait in memory
// to be sorted. Bad input travels up to Run as UsageError and arithmetic trouble as
// Extended::Fault, but a fault during the search is caught on the spot so that the output can
// still be completed.
constexpr const char* kProgram = "vardin-cli";

enum Exit { kListed = 0, kNone = 1, kUsage = 2, kFault = 3 };

// A usage error: the message goes to stderr after "vardin-cli: ", exit 2.
struct UsageError {
    std::string message;
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }
std::string Invalid(const std::string& text) { return Quoted(text) + " is not a valid floating point value"; }

// Does no range check and no narrowing. RunSeries relies on that for single values, while ReadReal
// adds the step down to float.
Extended::Real ParseNumber(const std::string& option, const std::string& text) {
    Extended::Real v = 0;
    if (!Quantity::TryParse(text, v)) throw UsageError{option + ": " + Invalid(text)};
    return v;
}

// A number read into a single-precision working value: beyond the float range faults.
float ReadReal(const std::string& option, const std::string& text) {
    return Extended::Store(Extended::CheckedReal(ParseNumber(option, text)));
}

// "1%" or "0.01".
float ReadTolerance(const std::string& text) {
    // With the sign, the number is divided by 100 before it is narrowed to float, so "1%" gives
    // 0.01. Without it the number is the fraction itself: "1" means 100 %.
    if (!text.empty() && text.back() == '%') {
        const Extended::Real percent = ParseNumber("--tolerance", text.substr(0, text.size() - 1));
        return Extended::Store(Extended::CheckedReal(percent / 100.0L));
    }
    return ReadReal("--tolerance", text);
}

ESeries::Id ReadSeries(const std::string& text) {
    ESeries::Id id{};
    if (!ESeries::Find(text, id)) {
        throw UsageError{"'" + text + "' is not a series (E6, E12, E24, E48, E96, E192)"};
    }
    return id;
}

// --upper / --lower: "MIN:MAX" bounds or one fixed value.
struct Resistor {
    std::string option;
    std::string text;
    // Tells which numbers below count: value when set, min and max when not. The unused ones stay
    // 0.
    bool fixed = false;
    float min = 0, max = 0, value = 0;
};

void ReadBounds(Resistor& r) {
    // "1:10e6" gives min 1 and max 10e6. Only the first colon splits, so any later one stays in
    // the maximum's text. Without a colon just the flag is set, and ReadFixed reads the number
    // later, after the bounds of both resistors.
    const auto colon = r.text.find(':');
    if (colon == std::string::npos) {
        r.fixed = true;
        return;
    }
    r.min = ReadReal(r.option, r.text.substr(0, colon));
    r.max = ReadReal(r.option, r.text.substr(colon + 1));
}

void ReadFixed(Resistor& r) {
    if (r.fixed) r.value = ReadReal(r.option, r.text);
}

// --values FILE: one value a line, '#' comments and blank lines ignored; sorted, distinct.
std::vector<float> ReadValues(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw UsageError{"--values: cannot read '" + path + "'"};
    std::vector<float> values;
    std::string line;
    // Counts skipped lines as well, since continue still runs the increment; the number in a
    // message is therefore the line's place in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find returns npos and the whole line is kept. "4k7 # spare" becomes "4k7
        // " here and "4k7" after the trimming below.
        line = line.substr(0, line.find('#'));
        // The '\r' is trimmed too, for files with Windows line ends.
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const auto last = line.find_last_not_of(" \t\r");
        const std::string text = line.substr(first, last - first + 1);
        const std::string where = path + ":" + std::to_string(number);
        Extended::Real v = 0;
        if (!Quantity::TryParse(text, v)) throw UsageError{where + ": " + Invalid(text)};
        // Written as a negation so that a NaN is turned away along with zero and negative values.
        if (!(v > 0)) throw UsageError{where + ": " + Quoted(text) + " is not a positive value"};
        try {
            values.push_back(Extended::Store(Extended::CheckedReal(v)));
        } catch (const Extended::Fault& f) {
            // Thrown again as the same type with the place in front, so it still ends in kFault
            // and not in kUsage.
            throw Extended::Fault(where + ": " + f.message());
        }
    }
    // unique drops only neighbours that are equal, so sorting has to come first. The comparison is
    // between floats: "4k7" and "4700" leave one entry. A file without values gives an empty
    // vector.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// JSON has no infinities or NaN: those numbers are null.
std::string JsonNumber(const std::string& shortest) {
    // Looks at the first character after an optional minus: "-0.5" starts with a digit and is
    // kept, "-inf" does not and becomes null. An empty text also gives null, as index 0 then reads
    // the terminator.
    const char c = shortest[shortest[0] == '-' ? 1 : 0];
    return (c >= '0' && c <= '9') ? shortest : "null";
}

// The defaults are texts so that they are read by the same code as typed values. An empty
// tolerance, values or sort means that the option was not given.
struct DividerArgs {
    std::string top = "5", tap = "1.275", bottom = "0";
    std::string solve = "tap";
    std::string series = "E24";
    std::string error = "10m";
    std::string upper = "1:10e6", lower = "1:10e6";
    std::string tolerance;
    std::string values;
    std::string sort;
    std::size_t best = 0;
    // Kept apart from best because 0 is a valid count: --best 0 lists nothing, while no --best
    // lists everything.
    bool bestGiven = false;
    std::string format = "text";
};

enum class Sort { Search, Error, Total };

struct Held {
    Divider::PairValues pair;
    // An own copy of the line, so a pair can wait for sorting after the search's callback has
    // returned.
    std::string line;
};

// Formats rows as text, CSV or JSON. Begin, one Pair for each row and End must run in that order:
// in JSON, Begin opens the object and the array which End closes.
class Output {
public:
    Output(const std::string& format, const Divider::WorkingValues& w, Divider::Variable v)
        : format_(format), w_(w), variable_(v) {}

    void Begin(const std::string& inputs) {
        if (format_ == "text") {
            out_ += Divider::HeaderCaption(variable_);
            out_ += '\n';
        } else if (format_ == "csv") {
            Results::AppendCsvHeader(out_);
        } else {
            out_ += "{\"inputs\": " + inputs + ",\n\"pairs\": [";
        }
        Flush();
    }

    void Pair(const Divider::PairValues& pair, std::string_view line) {
        if (format_ == "text") {
            out_.append(line);
            out_ += '\n';
        } else if (format_ == "csv") {
            Results::AppendCsvRow(out_, Results::MakeRow(w_, variable_, pair));
        } else {
            const auto texts = Results::Texts(Results::MakeRow(w_, variable_, pair));
            // The comma goes in front of every row but the first, so no row needs to know whether
            // it is the last.
            out_ += rows_ == 0 ? "\n{" : ",\n{";
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (i > 0) out_ += ", ";
                out_ += '"';
                out_ += Results::kColumns[i];
                out_ += "\": " + JsonNumber(texts[i]);
            }
            out_ += '}';
        }
        ++rows_;
        // Emptied past 65536 bytes, so a long list does not gather in memory.
        if (out_.size() > (1u << 16)) Flush();
    }

    void End(std::size_t evaluated, const std::string* fault) {
        if (format_ == "json") {
            // Without rows the array closes directly as "[]"; after rows the bracket gets a line
            // of its own.
            out_ += rows_ == 0 ? "],\n" : "\n],\n";
            out_ += "\"evaluated\": " + std::to_string(evaluated);
            if (fault) out_ += ",\n\"fault\": " + JsonString(*fault);
            out_ += "}\n";
        }
        Flush();
    }

    std::size_t rows() const { return rows_; }

private:
    void Flush() {
        std::fwrite(out_.data(), 1, out_.size(), stdout);
        std::fflush(stdout);
        out_.clear();
    }

    std::string format_;
    // A reference: the working values must outlive this object, and the rows are computed from
    // them as they stand at each Pair.
    const Divider::WorkingValues& w_;
    Divider::Variable variable_;
    std::string out_;
    std::size_t rows_ = 0;
};

std::string BoundsJson(const Resistor& r) {
    if (r.fixed) return "{\"fixed\": " + JsonNumber(Results::Shortest(r.value)) + "}";
    return "{\"min\": " + JsonNumber(Results::Shortest(r.min)) +
           ", \"max\": " + JsonNumber(Results::Shortest(r.max)) + "}";
}

int RunDivider(const DividerArgs& a) {
    Divider::WorkingValues w;
    // The parser admits only top, tap and bottom, so what is neither top nor bottom is the tap.
    Divider::Variable variable = Divider::Variable::Middle;
    if (a.solve == "top") variable = Divider::Variable::Top;
    if (a.solve == "bottom") variable = Divider::Variable::Bottom;
    // --best alone sorts by error, but an explicit --sort is applied afterwards and wins: --best 5
    // --sort search lists the first five pairs found.
    Sort sort = a.bestGiven ? Sort::Error : Sort::Search;
    if (a.sort == "search") sort = Sort::Search;
    if (a.sort == "error") sort = Sort::Error;
    if (a.sort == "total") sort = Sort::Total;

    // Read in the window's order: voltages, their order, bounds, fixed values, error.
    w.Uh = ReadReal("--top", a.top);
    w.Um = ReadReal("--tap", a.tap);
    w.Ul = ReadReal("--bottom", a.bottom);
    if (!Divider::VoltageOrderOk(w.Uh, w.Um, w.Ul)) throw UsageError{"Voltages out of range"};
    Resistor upper{"--upper", a.upper}, lower{"--lower", a.lower};
    // When several texts are bad, this order decides which one is reported: bounds before fixed
    // values, the lower resistor first among bounds and the upper first among fixed values.
    ReadBounds(lower);
    ReadBounds(upper);
    w.RlMin = lower.min;
    w.RlMax = lower.max;
    w.RuMin = upper.min;
    w.RuMax = upper.max;
    ReadFixed(upper);
    ReadFixed(lower);
    // Copied only for a fixed resistor; otherwise the working value keeps what it started with.
    if (upper.fixed) w.Ru = upper.value;
    if (lower.fixed) w.Rl = lower.value;
    w.MaxErr = ReadReal("--error", a.error);
    const ESeries::Id id = ReadSeries(a.series);
    const ESeries::Info& info = ESeries::InfoOf(id);
    w.Reihe = ESeries::Reihe(id);
    // The series still supplies the default tolerance when --values replaces its members.
    w.Tol = a.tolerance.empty() ? info.tol : ReadTolerance(a.tolerance);

    Divider::SearchStats stats;
    Divider::SearchOptions options;
    options.ruFixed = upper.fixed;
    options.rlFixed = lower.fixed;
    options.stats = &stats;
    std::vector<float> values;
    // Listed values take precedence over the series' members. The options hold only a pointer to
    // the vector, so it is declared outside this block to live through the search. If neither
    // branch applies, the walk stays at its default.
    if (!a.values.empty()) {
        values = ReadValues(a.values);
        options.walk = Divider::Walk::Listed;
        options.values = &values;
    } else if (ESeries::FromTable(id)) {
        options.walk = Divider::Walk::Members;
        options.values = &ESeries::Members(id);
    }

    // Reports the numbers as read into single precision, not the texts as typed.
    const std::string inputs =
        "{\"top\": " + JsonNumber(Results::Shortest(w.Uh)) +
        ", \"tap\": " + JsonNumber(Results::Shortest(w.Um)) +
        ", \"bottom\": " + JsonNumber(Results::Shortest(w.Ul)) + ", \"solve\": " + JsonString(a.solve) +
        ", \"series\": " + JsonString(info.name) + ", \"error\": " + JsonNumber(Results::Shortest(w.MaxErr)) +
        ", \"upper\": " + BoundsJson(upper) + ", \"lower\": " + BoundsJson(lower) +
        ", \"tolerance\": " + JsonNumber(Results::Shortest(w.Tol)) + "}";

    Output out(a.format, w, variable);
    out.Begin(inputs);
    // The largest size_t stands for no limit, as the row count does not get there.
    const std::size_t limit = a.bestGiven ? a.best : static_cast<std::size_t>(-1);
    std::vector<Held> held;
    std::string fault;
    bool faulted = false;
    try {
        Divider::Search(
            w, variable, options, Divider::PairSink([&](const Divider::ListedPair& p) {
                // The best pairs are known only at the end, so sorting has to hold every pair,
                // even with a small limit. In search order the limit only stops the listing: later
                // pairs are ignored while the search runs on.
                if (sort != Sort::Search) {
                    held.push_back({static_cast<const Divider::PairValues&>(p), std::string(p.line)});
                } else if (out.rows() < limit) {
                    out.Pair(p, p.line);
                }
            }));
    } catch (const Extended::Fault& f) {
        // Noted instead of passed on, so the pairs found so far are still sorted and listed, and
        // End can close the JSON with the fault in it.
        fault = f.message();
        faulted = true;
    }
    if (sort != Sort::Search) {
        // The sign is dropped for errors, so -0.002 and 0.002 rank the same. The conversion widens
        // the deviation from its stored type before the comparison.
        const auto key = [sort](const Held& h) {
            return sort == Sort::Error ? Extended::Fabs(Extended::Real(h.pair.deviation)) : h.pair.total();
        };
        // Stable, so pairs with equal keys keep the order in which the search found them.
        std::stable_sort(held.begin(), held.end(),
                         [&](const Held& x, const Held& y) { return key(x) < key(y); });
        for (const Held& h : held) {
            if (out.rows() >= limit) break;
            out.Pair(h.pair, h.line);
        }
    }
    out.End(stats.evaluated, faulted ? &fault : nullptr);

    // Tested before the row count: a fault gives kFault even if pairs were listed.
    if (faulted) {
        std::fprintf(stderr, "%s: %s\n", kProgram, fault.c_str());
        return kFault;
    }
    if (out.rows() > 0) return kListed;
    // The closest pair is printed only if the search marks that it has one; otherwise the message
    // says that nothing was evaluated.
    if (stats.any) {
        std::string line;
        Divider::AppendResultLine(line, stats.closest);
        std::fprintf(stderr, "%s: no pair within the error; the closest:\n%s\n%s\n", kProgram,
                     Divider::HeaderCaption(variable), line.c_str());
    } else {
        std::fprintf(stderr, "%s: no pair evaluated\n", kProgram);
    }
    return kNone;
}

// An empty round, next or previous means not given; with all three empty the range is listed, from
// 1 to 10 by default.
struct SeriesArgs {
    std::string name;
    std::string from = "1", to = "10";
    std::string round, next, previous;
};

int RunSeries(const SeriesArgs& a) {
    const ESeries::Id id = ReadSeries(a.name);
    std::string out;
    if (!a.round.empty()) {
        // Uses the number without narrowing it to float, which could shift a value lying near the
        // midpoint of two members. The parser lets at most one of the three options through, so
        // the order of the branches does not matter.
        out = Results::Shortest(ESeries::Round(id, ParseNumber("--round", a.round))) + "\n";
    } else if (!a.next.empty()) {
        out = Results::Shortest(ESeries::Next(id, ParseNumber("--next", a.next))) + "\n";
    } else if (!a.previous.empty()) {
        out = Results::Shortest(ESeries::Previous(id, ParseNumber("--previous", a.previous))) + "\n";
    } else {
        const float from = ReadReal("--from", a.from);
        const float to = ReadReal("--to", a.to);
        // The negated test also refuses a NaN. An end below the start is no error here: the loop
        // does not run and nothing is printed.
        if (!(from > 0)) throw UsageError{"--from: the range starts above 0"};
        // Rounding may go below the start: in E6, 1.6 rounds to 1.5, so Next moves on to 2.2.
        float v = ESeries::Round(id, from);
        if (v < from) v = ESeries::Next(id, v);
        while (v <= to) {
            out += Results::Shortest(v) + "\n";
            // Handed over in portions, so a range over many decades does not build one huge
            // string.
            if (out.size() > (1u << 16)) {
                std::fputs(out.c_str(), stdout);
                out.clear();
            }
            try {
                v = ESeries::Next(id, v);
            } catch (const Extended::Fault&) {
                break;  // the member above lies beyond the float range
            }
        }
    }
    std::fputs(out.c_str(), stdout);
    return kListed;
}

}  // namespace

namespace {

int Run(int argc, char** argv) {
    Convert::SetDecimalSeparator('.');  // the locale plays no part

    CLI::App app{"Dimensions a two-resistor voltage divider from standard resistor values.", kProgram};
    app.set_version_flag("--version", std::string(kProgram) + " " VARDIN_VERSION);
    // Exactly one command is required, so after parsing, whatever is not the divider is the
    // series.
    app.require_subcommand(1);
    app.footer(
        "Numbers: 4.7k, 10M, 1.5e3 (no prefix with an exponent), RKM codes 4k7, 4R7, R47, 1m5.\n"
        "Prefixes: p n u \u00b5 m (milli) k K M (mega) G. The locale is ignored: '.' always.\n"
        "Exit status: 0 done (divider: pairs listed), 1 divider listed none (the closest on stderr),\n"
        "2 bad usage or number or voltages out of range, 3 a fault of the arithmetic.");

    // The options write into this struct during parse, so it has to stay in scope until the
    // command has run.
    DividerArgs d;
    auto* divider = app.add_subcommand(
        "divider", "List the resistor pairs that give the solved voltage within the error.");
    divider->add_option("--top", d.top, "top voltage (default 5)")->type_name("V");
    divider->add_option("--tap", d.tap, "tap voltage (default 1.275)")->type_name("V");
    divider->add_option("--bottom", d.bottom, "bottom voltage (default 0)")->type_name("V");
    divider
        ->add_option("--solve", d.solve,
                     "the voltage to produce; its given value is the target (default tap)")

        ->check(CLI::IsMember({"top", "tap", "bottom"}));
    divider->add_option("--series", d.series, "E6, E12, E24, E48, E96 or E192 (default E24)")->type_name("S");
    divider->add_option("--error", d.error, "accepted |deviation| in volts (default 10m)")->type_name("V");
    divider
        ->add_option(
            "--upper", d.upper,
            "MIN:MAX bounds of the upper resistor, or one fixed value R (default 1:10e6; the maximum "
            "itself, 10M by default, is not evaluated)")
        ->type_name("MIN:MAX|R");
    divider
        ->add_option(
            "--lower", d.lower,
            "MIN:MAX bounds of the lower resistor, or one fixed value R (default 1:10e6; the maximum "
            "itself is not evaluated, except when solving the bottom voltage)")
        ->type_name("MIN:MAX|R");
    divider
        ->add_option("--tolerance", d.tolerance,
                     "resistor tolerance for the spread, \"1%\" or \"0.01\" "
                     "(default: the series')")
        ->type_name("T");
    divider->add_option("--values", d.values, "walk only the values in FILE, one a line ('#' comments)")
        ->type_name("FILE");
    divider
        ->add_option("--sort", d.sort, "order of the pairs: search (default), error (|deviation|) or total")

        ->check(CLI::IsMember({"search", "error", "total"}));
    // The pointer is kept because the option's count is needed after parsing.
    auto* best = divider->add_option("--best", d.best, "only the first N pairs; implies --sort error")
                     ->type_name("N")
                     ->check(CLI::Validator(
                         [](std::string& text) -> std::string {
                             // An empty result means accepted. Digits only: "-1" and "1.5" are
                             // refused with this message before any conversion to a count.
                             if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
                                 return {};
                             return "'" + text + "' is not a count of pairs (0, 1, 2, ...)";
                         },
                         "N"));
    divider
        ->add_option("--format", d.format, "text (the window's columns, default), csv or json")

        ->check(CLI::IsMember({"text", "csv", "json"}));

    SeriesArgs s;
    auto* series =
        app.add_subcommand("series", "The members of a series in a range, or one value rounded or stepped.");
    series->add_option("S", s.name, "E6, E12, E24, E48, E96 or E192")->required();
    auto* from = series->add_option("--from", s.from, "range start (default 1)")->type_name("R");
    auto* to = series->add_option("--to", s.to, "range end, included (default 10)")->type_name("R");
    auto* round = series->add_option("--round", s.round, "the member nearest to R")->type_name("R");
    auto* next = series->add_option("--next", s.next, "the member above R")->type_name("R");
    auto* previous = series->add_option("--previous", s.previous, "the member below R")->type_name("R");
    // Only the three single-value options start an exclusion, so --from and --to still go
    // together. The inner test keeps an option from excluding itself.
    for (auto* one : {round, next, previous}) {
        for (auto* other : {from, to, round, next, previous}) {
            if (one != other) one->excludes(other);
        }
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help, the version or the error and returns 0 for the first two. The
        // parser's various other codes all become kUsage.
        const int code = app.exit(e);
        return code == 0 ? 0 : kUsage;
    }
    d.bestGiven = best->count() > 0;

    // UsageError does not derive from std::exception, so it must be caught here; the handler in
    // main would not take it.
    try {
        if (divider->parsed()) return RunDivider(d);
        return RunSeries(s);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.message.c_str());
        return kUsage;
    } catch (const Extended::Fault& f) {
        std::fprintf(stderr, "%s: %s\n", kProgram, f.message().c_str());
        return kFault;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Covers what Run leaves uncaught, such as exceptions thrown while the parser is being built,
    // so they too end with a message and kFault.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {  // out of memory and the like
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return kFault;
    }
}
