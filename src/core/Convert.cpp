// SPDX-License-Identifier: MIT
#include "Convert.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Extended.h"

#if defined(__GLIBC__)
#include <locale.h>
#endif

namespace Convert {

namespace {

char g_separator = '.';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses a plain "C" number ("[-]digits[.digits][e[-]digits]") to the nearest extended value.
bool ParseC(const std::string& text, long double& value) {
#if defined(__GLIBC__)
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const long double v = strtold_l(text.c_str(), &end, c_locale);
    if (end != text.c_str() + text.size()) return false;
    if (std::isinf(v)) return false;  // beyond the extended range
    value = v;
    return true;
#else
    long double v = 0.0L;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ptr != last) return false;
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports underflow as out of range too; underflow is no error.
        const auto e = text.find('e');
        if (e == std::string::npos || text[e + 1] != '-') return false;
        v = text[0] == '-' ? -0.0L : 0.0L;
    } else if (ec != std::errc()) {
        return false;
    }
    value = v;
    return true;
#endif
}

}  // namespace

char DecimalSeparator() { return g_separator; }
void SetDecimalSeparator(char separator) { g_separator = separator; }

bool TryStrToFloat(std::string_view text, long double& value) {
    return TryStrToFloat(text, g_separator, value);
}

bool TryStrToFloat(std::string_view text, char separator, long double& value) {
    std::size_t i = 0;
    std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;

    std::string plain;
    plain.reserve(n - i + 1);
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < n && IsDigit(text[i])) {
        plain += text[i++];
        ++digits;
    }
    if (i < n && text[i] == separator) {
        ++i;
        plain += '.';
        while (i < n && IsDigit(text[i])) {
            plain += text[i++];
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        plain += 'e';
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            if (text[i] == '-') plain += '-';
            ++i;
        }
        std::size_t exp_digits = 0;
        while (i < n && IsDigit(text[i])) {
            plain += text[i++];
            ++exp_digits;
        }
        if (exp_digits == 0) return false;
    }
    if (i != n) return false;
    return ParseC(plain, value);
}

long double StrToFloat(std::string_view text) {
    long double v = 0.0L;
    if (!TryStrToFloat(text, v)) {
        throw Extended::Fault("'" + std::string(text) + "' is not a valid floating point value");
    }
    return v;
}

std::string FloatToStr(long double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0.0L) return "0";

    // Round to 15 significant digits: d.dddddddddddddde[+-]x
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr);
    std::size_t pos = 0;
    const bool negative = s[0] == '-';
    if (negative) pos = 1;
    std::string digits;
    for (std::size_t k = pos; k < s.size() && s[k] != 'e'; ++k) {
        if (IsDigit(s[k])) digits += s[k];
    }
    const int exponent = std::atoi(s.c_str() + s.find('e') + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // Fixed notation from 0.00001 up, while the integer part has at most 15 digits.
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += '0';
            out += g_separator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto int_len = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= int_len) {
                out += digits;
                out.append(int_len - digits.size(), '0');
            } else {
                out += digits.substr(0, int_len);
                out += g_separator;
                out += digits.substr(int_len);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += g_separator;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

}  // namespace Convert
