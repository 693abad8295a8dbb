// SPDX-License-Identifier: MIT
#include "Input.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>
#include <limits>

#include "Exit.h"
#include "Quantity.h"

namespace Cli {
namespace {

// Turns option texts and value lists into checked numbers, and throws a UsageError that shows the
// refused text. The number readers build on each other: ReadNumber parses in extended precision,
// ReadReal narrows the result to a float through ToFloat, and ReadPositive adds the sign check.
// ReadValues runs ReadLines over a file or standard input and returns the values sorted, without
// duplicates. Texts and file names from the user pass through Escaped before they enter a message.
constexpr std::size_t kShownMax = 40;  // bytes of a text a message shows
constexpr std::size_t kPathMax = 160;  // of a file name

[[noreturn]] void Usage(const std::string& message) { throw UsageError{message}; }

std::string Invalid(const std::string& text) { return Shown(text) + " is not a valid floating point value"; }

// A value read from a line of a list, or from an option.
float ToFloat(const std::string& where, const std::string& text, Extended::Real v) {
    try {
        // A value too large for a float raises a Fault here; it is turned into a usage error, as
        // the input is to blame and not the search.
        return Extended::Store(Extended::CheckedReal(v));
    } catch (const Extended::Fault&) {
        Usage(where + ": " + Shown(text) + " is beyond the single-precision range (3.4e38)");
    }
}

// The carriage return is among the characters cut, so files with CRLF line ends read the same.
std::string Trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// Blank and comment lines are skipped but still counted, so a message such as "list.txt:7" gives
// the true line of the file.
void ReadLines(std::istream& in, const std::string& name, std::vector<float>& values) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A UTF-8 byte order mark would otherwise be taken as part of the first number.
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        const std::string text = Trimmed(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        const std::string where = name + ":" + std::to_string(number);
        Extended::Real v = 0;
        if (!Quantity::TryParse(text, v)) Usage(where + ": " + Invalid(text));
        const float f = ToFloat(where, text, v);
        // Tested on the float, so a value that narrows to 0 is refused as well.
        if (!(f > 0)) Usage(where + ": " + Shown(text) + " is not a positive value");
        values.push_back(f);
    }
}

}  // namespace

// Control characters become escapes such as \x0a, so a message stays on one line. The limit is on
// the bytes written: 50 plain letters at a limit of 40 give 40 letters and an ellipsis. An escape
// or a UTF-8 sequence begun before the limit is finished, so the result can be a few bytes longer.
std::string Escaped(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t i = 0;
    for (; i < text.size() && out.size() < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += text[i];
        }
    }
    // Not within a UTF-8 sequence.
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) out += text[i++];
    if (i < text.size()) out += "\u2026";
    return out;
}

std::string Shown(std::string_view text) { return "'" + Escaped(text, kShownMax) + "'"; }

Extended::Real ReadNumber(const std::string& option, const std::string& text) {
    Extended::Real v = 0;
    if (!Quantity::TryParse(text, v)) Usage(option + ": " + Invalid(text));
    return v;
}

float ReadReal(const std::string& option, const std::string& text) {
    return ToFloat(option, text, ReadNumber(option, text));
}

float ReadPositive(const std::string& option, const std::string& text, const char* what) {
    const float v = ReadReal(option, text);
    if (!(v > 0)) Usage(option + ": " + Shown(text) + ": " + what + " must be above 0");
    return v;
}

// "1%" and "0.01" give the same value. A plain "1" means 100% and is refused, as is "100%".
float ReadTolerance(const std::string& text) {
    const std::string option = "--tolerance";
    const bool percent = !text.empty() && text.back() == '%';
    Extended::Real v = ReadNumber(option, percent ? text.substr(0, text.size() - 1) : text);
    if (percent) v /= 100;
    if (!(v >= 0 && v < 1)) Usage(option + ": " + Shown(text) + " is out of range: from 0 up to below 100%");
    return Extended::Store(Extended::CheckedReal(v));
}

ESeries::Id ReadSeries(const std::string& text) {
    ESeries::Id id{};
    if (!ESeries::Find(text, id)) Usage(Shown(text) + " is not a series (E6, E12, E24, E48, E96, E192)");
    return id;
}

// Returns the place of the text in choices, which callers use as an index or enum value; the match
// is exact. The list of names is complete by the time the message needs it, since no choice has
// returned.
int ReadChoice(const std::string& option, const std::string& text,
               std::initializer_list<const char*> choices) {
    std::string names;
    int i = 0;
    for (const char* choice : choices) {
        if (text == choice) return i;
        names += (i++ > 0 ? ", " : "") + std::string(choice);
    }
    Usage(option + ": " + Shown(text) + " is not one of " + names);
}

std::size_t ReadCount(const std::string& option, const std::string& text, const char* what) {
    // Low enough that n * 10 + 9 cannot overflow, so a longer number stays at this cap. It is also
    // below the largest size_t, which Job takes as no limit.
    constexpr std::size_t kMost =
        std::numeric_limits<std::size_t>::max() / 10 - 1;  // more than any search lists
    std::size_t n = 0;
    bool digits = !text.empty();
    for (const char c : text) {
        // Once a character is no digit this stays false, so "12a" and "+5" are refused whole.
        digits = digits && c >= '0' && c <= '9';
        if (digits) n = std::min(n * 10 + static_cast<std::size_t>(c - '0'), kMost);
    }
    if (!digits || n == 0) {
        Usage(option + ": " + Shown(text) + " is not a count of " + what + " (1, 2, 3, ...)");
    }
    return n;
}

std::vector<float> ReadValues(const std::string& path) {
    const std::string option = "--values";
    if (path.empty()) Usage(option + ": the file name is empty");
    // A file really named "-" can be given as "./-".
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : Escaped(path, kPathMax);
    // Does not return, so the code after each call can rely on the check having passed.
    const auto unreadable = [&](int error) {
        Usage(option + ": cannot read " + name + ": " + std::strerror(error));
    };
    std::vector<float> values;
    if (standardInput) {
        ReadLines(std::cin, name, values);
        // The end of the input also stops the loop in ReadLines; only bad() tells a failed read
        // from it.
        if (std::cin.bad()) unreadable(EIO);
    } else {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) unreadable(errno);
        // Opening a directory as a stream can succeed and fail only at the first read, so it is
        // caught here with its own message.
        if (S_ISDIR(st.st_mode)) unreadable(EISDIR);
        std::ifstream in(path);
        // A stream need not set errno when it fails to open, hence the fallback.
        if (!in) unreadable(errno != 0 ? errno : EACCES);
        ReadLines(in, name, values);
        if (in.bad()) unreadable(EIO);
    }
    if (values.empty()) Usage(option + ": " + name + " holds no value");
    // unique removes only neighbours, so the sort must come first. Floats are compared, so two
    // texts that round to the same float leave one value.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

}  // namespace Cli
