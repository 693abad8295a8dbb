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

#include "Divider.h"
#include "Exit.h"
#include "Quantity.h"
#include "Results.h"
#include "Writer.h"

namespace Cli {
namespace {

// Escaped tests this limit before each character, so the shown text can run a few bytes over: at
// 39 bytes a four-byte escape still fits in, giving 43 before the ellipsis.
constexpr std::size_t kShownMax = 40;  // bytes of a text a message shows
constexpr std::size_t kPathMax = 160;  // of a file name

// Being noreturn, it lets the readers below carry on after a failed check without a return of
// their own.
[[noreturn]] void Usage(const std::string& message) { throw UsageError{message}; }

std::string Invalid(const std::string& text) { return Shown(text) + " is not a valid floating point value"; }

// Whether a valid number's text has a digit other than 0 before its exponent: its value is
// not 0, though it reads as 0 below the extended range.
bool NonzeroText(const std::string& text) {
    for (const char c : text) {
        // Digits of the exponent don't count: "0e5" is a true zero although it contains a 5.
        if (c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return true;
    }
    return false;
}

// A value read from a line of a list, or from an option: a number typed other than 0 is
// not taken as 0.
float ToFloat(const std::string& where, const std::string& text, Extended::Real v) {
    float f = 0;
    try {
        // A fault raised here is turned into a UsageError, so an oversized input is reported as
        // bad usage and not as a fault of the search.
        f = Extended::Store(Extended::CheckedReal(v));
    } catch (const Extended::Fault&) {
        Usage(where + ": " + Shown(text) + " is beyond the single-precision range (3.4e38)");
    }
    // "1e-50" becomes 0 in single precision but has a nonzero digit, so it is refused. A typed
    // "0.0" passes, and callers that need a positive value reject it themselves.
    if (f == 0 && NonzeroText(text)) {
        Usage(where + ": " + Shown(text) +
              " rounds to 0 in single precision (its least value above 0 is 1.4e-45)");
    }
    return f;
}

// Text made only of blanks gives an empty string. The default set includes the carriage return,
// which getline leaves at the end of each line of a CRLF file.
std::string Trimmed(const std::string& line, const char* blanks = " \t\r") {
    const auto first = line.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const auto last = line.find_last_not_of(blanks);
    return line.substr(first, last - first + 1);
}

// The encoding a byte order mark other than UTF-8's names, or none.
const char* OtherEncoding(const std::string& line) {
    // The four-byte marks come first because the little-endian UTF-32 mark begins with the UTF-16
    // one. The explicit length 4 is needed since the marks contain zero bytes, which would
    // otherwise end the literal.
    if (line.compare(0, 4, std::string("\xFF\xFE\0\0", 4)) == 0) return "UTF-32";
    if (line.compare(0, 4, std::string("\0\0\xFE\xFF", 4)) == 0) return "UTF-32";
    if (line.compare(0, 2, "\xFF\xFE") == 0 || line.compare(0, 2, "\xFE\xFF") == 0) return "UTF-16";
    return nullptr;
}

// Appends values in file order, duplicates included; ReadValues sorts and thins them afterwards.
// The first bad line ends the reading with an error that gives its number.
void ReadLines(std::istream& in, const std::string& name, std::vector<float>& values) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The mark can stand only at the start of the input, and left in place it would become
        // part of the first number's text.
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (number == 1 && OtherEncoding(line)) {
            Usage("--values: " + name + " is " + OtherEncoding(line) +
                  " text (its byte order mark): write it as UTF-8");
        }
        // Without a '#', find gives npos and substr keeps the whole line. "4k7 # note" becomes
        // "4k7", and a line with only a comment becomes empty and is skipped, though still counted
        // in number.
        const std::string text = Trimmed(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        const std::string where = name + ":" + std::to_string(number);
        Extended::Real v = 0;
        if (!Quantity::TryParse(text, v)) Usage(where + ": " + Invalid(text));
        const float f = ToFloat(where, text, v);
        // Written as a negation so that a NaN would fail as well as zero and negatives.
        if (!(f > 0)) Usage(where + ": " + Shown(text) + " is not a positive value");
        values.push_back(f);
    }
}

// The length of the well-formed UTF-8 sequence at text[i] (a code point, not a surrogate, up
// to U+10FFFF), or 0.
std::size_t SequenceAt(std::string_view text, std::size_t i) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and miss every
    // range below. The caller must pass i within the text.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // Narrowing the second byte shuts out what the lead byte alone can't: overlong forms after
        // 0xE0 and 0xF0, surrogates after 0xED, and code points past U+10FFFF after 0xF4.
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length test must come first, as it keeps byte(i + 1) and the loop's reads inside the
    // text.
    if (text.size() - i < n || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    return n;
}

}  // namespace

std::string Escaped(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t i = 0;
    // The limit counts bytes of output, escapes included, and is tested only between characters,
    // so neither an escape nor a UTF-8 sequence is ever cut in half.
    while (i < text.size() && out.size() < limit) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? (c < 0x20 || c == 0x7f ? 0 : 1) : SequenceAt(text, i);
        if (n == 0) {  // a control byte, or one of no UTF-8 character
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
            // Only the one bad byte is consumed, so a valid character right after a broken
            // sequence is still shown as itself.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    // Added only when input remains; a text that ends just as the limit is reached gets no
    // ellipsis.
    if (i < text.size()) out += "\u2026";
    return out;
}

std::string Shown(std::string_view text) { return "'" + Escaped(text, kShownMax) + "'"; }

// Returns the extended value with no single-precision check, so ReadTolerance can divide a
// percentage before rounding; ReadReal adds the range check.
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

float ReadTolerance(const std::string& option, const std::string& text) {
    // Spaces go first so that a percent sign followed by blanks is still the last character.
    const std::string number = Trimmed(text, " ");
    const bool percent = !number.empty() && number.back() == '%';
    Extended::Real v = ReadNumber(option, percent ? number.substr(0, number.size() - 1) : number);
    // "1%" is read as 1 and becomes 0.01, the same as typing "0.01". A bare "1" is not scaled and
    // is refused below as 100%.
    if (percent) v /= 100;
    const std::string range = option + ": " + Shown(text) + " is out of range: from 0 up to below 100%";
    if (!(v >= 0 && v < 1)) Usage(range);
    // The value as the search holds it.
    const float f = ToFloat(option, text, v);
    // Rounding can reach the excluded end: "99.99999999%" is 0.9999999999, which passes the first
    // check but becomes 1 as a float.
    if (!(f < 1)) Usage(range + " (in single precision it is 100%)");
    return f;
}

ESeries::Id ReadSeries(const std::string& text) {
    ESeries::Id id{};
    if (!ESeries::Find(text, id)) Usage(Shown(text) + " is not a series (" + SeriesNames(", ") + ")");
    return id;
}

// Built from the series table, so messages follow any change to it. The views point at the table's
// own names, which is why the loop takes each entry by reference.
std::string SeriesNames(std::string_view last) {
    std::vector<std::string_view> names;
    names.reserve(ESeries::kAll.size());
    for (const ESeries::Info& info : ESeries::kAll) names.emplace_back(info.name);
    return Joined(names, ", ", last);
}

std::string Joined(const std::vector<std::string_view>& names, std::string_view separator,
                   std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Two names are joined by last alone, and a single name gets neither separator.
        if (i > 0) text += i + 1 < names.size() ? separator : last;
        text += names[i];
    }
    return text;
}

void NotAChoice(const std::string& option, const std::string& text,
                const std::vector<std::string_view>& names) {
    Usage(option + ": " + Shown(text) + " is not one of " + Joined(names, ", ", ", "));
}

void ReadRange(const std::string& option, const std::string& text, std::size_t colon, const char* what,
               float& min, float& max, bool open) {
    // colon must be a real position in text: with npos, colon + 1 wraps to 0 and both sides would
    // be the whole text.
    const std::string minText = text.substr(0, colon), maxText = text.substr(colon + 1);
    // A blank side counts as empty only where open is set; otherwise it goes on to ReadPositive
    // like any other text.
    const auto empty = [open](const std::string& side) {
        return open && side.find_first_not_of(' ') == std::string::npos;
    };
    if (empty(minText) && empty(maxText))
        Usage(option + ": " + Shown(text) + " gives no bound (MIN:MAX, MIN: or :MAX)");
    // min and max are inputs too: a side left empty keeps the bound the caller put there, and that
    // bound takes part in the order check below.
    if (!empty(minText)) min = ReadPositive(option, minText, what);
    if (!empty(maxText)) max = ReadPositive(option, maxText, what);
    // Equal bounds pass, so "10k:10k" is a range of a single value.
    if (min > max)
        Usage(option + ": the minimum " + Shown(minText) + " is above the maximum " + Shown(maxText));
}

std::size_t ReadCount(const std::string& option, const std::string& text, const char* what) {
    // Low enough that n * 10 + 9 can't overflow when n has already reached the cap; larger counts
    // settle at this value instead of wrapping.
    constexpr std::size_t kMost =
        std::numeric_limits<std::size_t>::max() / 10 - 1;  // more than any search lists
    // Spaces around it and a '+' before it, as for every number.
    std::string_view digits = text;
    // For a blank text the search gives npos, and removing more than the view holds is undefined,
    // hence the min.
    digits.remove_prefix(std::min(digits.find_first_not_of(' '), digits.size()));
    // If nothing is left, npos + 1 wraps to 0 and nothing is removed. For "12 " the last digit is
    // at 1, so 3 - 2 = 1 character goes.
    digits.remove_suffix(digits.size() - (digits.find_last_not_of(' ') + 1));
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::size_t n = 0;
    bool valid = !digits.empty();
    for (const char c : digits) {
        // Once false, valid stays false, so "12x3" is refused whatever follows the x. A second '+'
        // fails here too, as only one was stripped.
        valid = valid && c >= '0' && c <= '9';
        if (valid) n = std::min(n * 10 + static_cast<std::size_t>(c - '0'), kMost);
    }
    if (!valid || n == 0) {
        Usage(option + ": " + Shown(text) + " is not a count of " + what + " (1, 2, 3, ...)");
    }
    return n;
}

void CheckVoltages(const std::optional<std::string>& top, const std::optional<std::string>& tap,
                   const std::optional<std::string>& bottom, float uh, float um, float ul) {
    if (Divider::VoltageOrderOk(uh, um, ul)) return;
    const auto shown = [](const std::optional<std::string>& text, float v) {
        return text ? Shown(*text) : Results::Shortest(v) + " (default)";
    };
    // With several voltages given, the tap is blamed first, then the top; --bottom is what
    // remains.
    const char* option = tap ? "--tap" : top ? "--top" : "--bottom";
    // One comparison is enough: a tap of 7 with 5 and 0 at the ends is above both, whichever end
    // is the top.
    const char* side = um > uh ? "above" : "below";  // of both, or the order would hold
    Usage(std::string(option) + ": the tap " + shown(tap, um) + " is " + side + " both the top " +
          shown(top, uh) + " and the bottom " + shown(bottom, ul) + ": voltages out of range");
}

std::vector<float> ReadValues(const std::string& path) {
    const std::string option = "--values";
    if (path.empty()) Usage(option + ": the file name is empty");
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : Escaped(path, kPathMax);
    // Takes the error as an argument, so errno is copied before building the message can change
    // it.
    const auto unreadable = [&](int error) {
        Usage(option + ": cannot read " + name + ": " + std::strerror(error));
    };
    std::vector<float> values;
    if (standardInput) {
        struct stat st {};
        if (Writer::WasClosed(0)) unreadable(EBADF);
        // Checked up front because a directory can often be opened and fails only when read, which
        // would give a less exact reason.
        if (::fstat(0, &st) == 0 && S_ISDIR(st.st_mode)) unreadable(EISDIR);
        ReadLines(std::cin, name, values);
        if (std::cin.bad()) unreadable(EIO);
    } else {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) unreadable(errno);
        if (S_ISDIR(st.st_mode)) unreadable(EISDIR);
        std::ifstream in(path);
        // The stream library need not set errno when an open fails, so EACCES stands in when it is
        // 0.
        if (!in) unreadable(errno != 0 ? errno : EACCES);
        ReadLines(in, name, values);
        // getline ends its loop alike at the end of the file and on a read error; without this
        // test a list cut short by an error would pass as complete.
        if (in.bad()) unreadable(EIO);
    }
    if (values.empty()) Usage(option + ": " + name + " holds no value");
    // unique drops only neighbouring equals, so the sort must come first. Values are compared as
    // floats: "4k7" and "4700" leave one entry, as do texts that differ only beyond single
    // precision.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

}  // namespace Cli
