// SPDX-License-Identifier: MIT
// vardin-cli: the divider search, resistor combinations and the resistor series on the command
// line. Parses, runs the command and maps every outcome to the exit status (Exit.h).
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CombineCommand.h"
#include "Command.h"
#include "DividerCommand.h"
#include "Exit.h"
#include "Extended.h"
#include "Input.h"
#include "SeriesCommand.h"
#include "Writer.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace {

using namespace Cli;

// Every command, in the order --help lists them; a new one is its file and a row here.
constexpr Command kCommands[] = {
    {"divider", "List the resistor pairs that give the solved voltage within the error.",
     SetUp<DividerArgs, AddDividerOptions, RunDivider>},
    {"series", "The members of a series in a range, or one value rounded or stepped.",
     SetUp<SeriesArgs, AddSeriesOptions, RunSeries>},
    {"combine", "The combinations of two or three resistors that make a value within the error.",
     SetUp<CombineArgs, AddCombineOptions, RunCombine>},
};

// "divider, series or combine", for the messages.
std::string CommandNames() {
    std::vector<std::string_view> names;
    for (const Command& command : kCommands) names.emplace_back(command.name);
    return Joined(names, ", ", " or ");
}

constexpr const char* kFooter =
    "Numbers: 4.7k, 10M, 1.5e3 (no prefix with an exponent), RKM codes 4k7, 4R7, R47, 1m5.\n"
    "Prefixes: p n u \u00b5 m (milli) k K M (mega) G. The locale is ignored: '.' always.\n"
    "Exit status: 0 done (divider, combine: some listed), 1 divider or combine listed none (the\n"
    "closest on stderr), 2 bad usage or input (the option named, nothing on stdout),\n"
    "3 the search faulted (arithmetic, out of memory; the lines so far on stdout),\n"
    "4 the output could not be written.";

// The parser's error in the program's words.
std::string ParseMessage(const CLI::ParseError& e, const CLI::App& command) {
    std::string what = e.what();
    const auto colon = what.find(": ");
    const std::string name = colon == std::string::npos ? std::string() : what.substr(0, colon);
    const CLI::Option* option = name.empty() ? nullptr : command.get_option_no_throw(name);
    if (option && what.find("missing") != std::string::npos) {
        return name + ": a value is required (" + option->get_type_name() + ")";
    }
    if (option && what.find("received") != std::string::npos) return name + ": given more than once";
    // A flag given a value (--worst-case=no): CLI11 names it without its dashes.
    const std::string override = " was given a disallowed flag override";
    if (what.size() > override.size() &&
        what.compare(what.size() - override.size(), override.size(), override) == 0)
        return "--" + what.substr(0, what.size() - override.size()) + ": takes no value";
    if (dynamic_cast<const CLI::ValidationError*>(&e)) return what;  // the check's own words
    for (char& c : what) {
        if (c == '\n') c = ' ';
    }
    return what;
}

bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// Arguments the parser left over; before a command, one not an option is an unknown command.
std::string ExtraMessage(const std::vector<std::string>& extras, const std::string& command) {
    const std::string& first = extras.front();
    const std::string where = command.empty() ? "" : " for " + command;
    if (IsOption(first)) return "unknown option " + Shown(first) + where;
    if (command.empty()) return "unknown command " + Shown(first) + ": " + CommandNames() + " (see --help)";
    return "unexpected argument " + Shown(first) + where;
}

int Usage(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return kUsage;
}

// text and a line end, written out.
void WriteLine(Writer& out, std::string text) {
    if (text.empty() || text.back() != '\n') text += '\n';
    out.Append(text);
    out.Flush();
}

struct Parser {
    // A command's parser and its run.
    struct Added {
        CLI::App* parser;
        std::function<int(Writer&)> run;
    };

    CLI::App app{"Dimensions a two-resistor voltage divider from standard resistor values.", kProgram};
    std::vector<Added> commands;  // in kCommands' order

    Parser() {
        app.set_version_flag("--version", std::string(kProgram) + " " VARDIN_VERSION);
        app.require_subcommand(0, 1);
        app.allow_extras();
        app.footer(kFooter);
        for (const Command& command : kCommands) {
            CLI::App* parser = app.add_subcommand(command.name, command.description);
            auto run = command.setUp(*parser);
            parser->allow_extras();
            parser->set_version_flag("--version", std::string(kProgram) + " " VARDIN_VERSION);
            commands.push_back({parser, std::move(run)});
        }
    }

    // The command given, or none.
    const Added* Selected() const {
        for (const Added& command : commands) {
            if (command.parser->parsed()) return &command;
        }
        return nullptr;
    }
};

// Help and version go through out, so a failed write is seen, unless a command is unknown;
// -1: parsed, go on.
int Parse(Parser& c, int argc, char** argv, Writer& out) {
    const auto unknownCommand = [&c] {
        const std::vector<std::string> extras = c.app.remaining();
        return !extras.empty() && !IsOption(extras.front());
    };
    try {
        c.app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        if (unknownCommand()) return Usage(ExtraMessage(c.app.remaining(), ""));
        WriteLine(out, c.app.help());
        return kListed;
    } catch (const CLI::CallForAllHelp&) {
        if (unknownCommand()) return Usage(ExtraMessage(c.app.remaining(), ""));
        WriteLine(out, c.app.help("", CLI::AppFormatMode::All));
        return kListed;
    } catch (const CLI::CallForVersion& e) {
        if (unknownCommand()) return Usage(ExtraMessage(c.app.remaining(), ""));
        WriteLine(out, e.what());
        return kListed;
    } catch (const CLI::ParseError& e) {
        const Parser::Added* command = c.Selected();
        return Usage(ParseMessage(e, command ? *command->parser : c.app));
    }
    if (!c.app.remaining().empty()) return Usage(ExtraMessage(c.app.remaining(), ""));
    const Parser::Added* command = c.Selected();
    if (!command) return Usage("a command is required: " + CommandNames() + " (see --help)");
    const std::vector<std::string> extras = command->parser->remaining();
    if (!extras.empty()) return Usage(ExtraMessage(extras, command->parser->get_name()));
    return -1;
}

int Run(int argc, char** argv, Writer& out) {
    Parser c;
    const int parsed = Parse(c, argc, argv, out);
    if (parsed >= 0) return parsed;
    return c.Selected()->run(out);
}

#ifdef _WIN32
// The arguments in UTF-8 as on every other system: main's argv holds them in the ANSI code
// page, which has no "\u00b5" of its own and loses what it cannot show.
class Utf8Arguments {
public:
    Utf8Arguments(int& argc, char**& argv) {
        int count = 0;
        wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
        if (wide == nullptr) return;
        for (int i = 0; i < count; ++i) {
            const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            std::string text(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
            if (size > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
            texts_.push_back(std::move(text));
        }
        LocalFree(wide);
        for (std::string& text : texts_) pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
        argc = count;
        argv = pointers_.data();
    }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    const Utf8Arguments utf8(argc, argv);
#endif
#ifndef _WIN32
    // A closed pipe fails the write (EPIPE), reported with exit 4 as any other failed write,
    // rather than ending the program by the signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    Writer::HoldStandardDescriptors();
    Writer out;
    try {
        return Run(argc, argv, out);
    } catch (const UsageError& e) {
        return Usage(e.message);
    } catch (const WriteError& e) {
        std::fprintf(stderr, "%s: cannot write the output: %s\n", kProgram, e.reason.c_str());
        return kUnwritten;
    } catch (const Extended::Fault& f) {
        std::fprintf(stderr, "%s: %s\n", kProgram, f.message().c_str());
        return kFault;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", kProgram);
        return kFault;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return kFault;
    }
}
