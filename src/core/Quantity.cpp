// SPDX-License-Identifier: MIT
#include "Quantity.h"

#include <string>

#include "Convert.h"

namespace Quantity {
namespace {

// Turns typed text into a decimal string that Convert can read, moving an SI prefix or RKM letter
// into a power of ten. TryParse trims spaces and searches the text for each table entry; the first
// one contained in it decides the outcome, and text with none goes to Convert unchanged.
struct Prefix {
    std::string_view text;
    int exponent;
    bool rkmOnly;  // R stands for the point alone
};
constexpr Prefix kPrefixes[] = {
    {"p", -12, false},     {"n", -9, false}, {"u", -6, false}, {"\u00b5", -6, false},
    {"\u03bc", -6, false}, {"m", -3, false}, {"k", 3, false},  {"K", 3, false},
    {"M", 6, false},       {"G", 9, false},  {"R", 0, true},
};

// True for an empty view too, so callers check separately that a digit is present.
bool AllDigits(std::string_view s) {
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool TryParse(std::string_view text, Extended::Real& value) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] == ' ') ++first;
    while (last > first && text[last - 1] == ' ') --last;
    const std::string_view body = text.substr(first, last - first);

    for (const Prefix& p : kPrefixes) {
        const std::size_t at = body.find(p.text);
        if (at == std::string_view::npos) continue;
        std::string_view before = body.substr(0, at);
        // Skips the prefix by its byte length, since the micro signs take two bytes in UTF-8.
        const std::string_view after = body.substr(at + p.text.size());
        std::string sign;
        // The sign is set aside so that the digit checks see digits alone, then put back in front.
        if (!before.empty() && (before[0] == '+' || before[0] == '-')) {
            sign = before[0];
            before.remove_prefix(1);
        }
        std::string number;
        if (after.empty() && !p.rkmOnly) {
            // "4.7k": a plain number with at most one point, no exponent.
            const std::size_t point = before.find('.');
            std::string_view whole = before.substr(0, point);
            std::string_view fraction =
                point == std::string_view::npos ? std::string_view() : before.substr(point + 1);
            // A second point lands in fraction and fails here, as does a lone "k".
            if (!AllDigits(whole) || !AllDigits(fraction) || whole.size() + fraction.size() == 0)
                return false;
            number = sign + std::string(before);
        } else {
            // RKM: digits, the prefix in place of the point, digits.
            if (!AllDigits(before) || !AllDigits(after) || before.size() + after.size() == 0) return false;
            number = sign + std::string(before) + "." + std::string(after);
        }
        // The power joins the text, so "4k7" converts once, as "4.7e3", with no separate
        // multiplication to round.
        number += "e" + std::to_string(p.exponent);
        return Convert::TryStrToFloat(number, value, '.');
    }
    return Convert::TryStrToFloat(body, value, '.');
}

}  // namespace Quantity
