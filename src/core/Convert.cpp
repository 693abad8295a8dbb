// SPDX-License-Identifier: MIT
#include "Convert.h"

#include <charconv>
#include <clocale>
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
bool ParseC(const std::string& text, Extended::Real& value) {
#if VARDIN_EXTENDED_MPFR
    Extended::Real v;
    if (!Extended::ParseDecimal(text, v) || !Extended::IsFinite(v)) return false;
    value = v;
    return true;
#elif defined(__GLIBC__)
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const long double v = strtold_l(text.c_str(), &end, c_locale);
    if (end != text.c_str() + text.size()) return false;
    if (std::isinf(v)) return false;  // beyond the extended range
    value = v;
    return true;
#else
    // strtold reads the C library's locale, whose decimal point stands for '.' here.
    // (from_chars for long double parses like a double on some C libraries.)
    std::string local = text;
    const char point = *std::localeconv()->decimal_point;
    for (char& c : local) {
        if (c == '.') c = point;
    }
    char* end = nullptr;
    const long double v = std::strtold(local.c_str(), &end);
    if (end != local.c_str() + local.size()) return false;
    if (std::isinf(v)) return false;  // beyond the extended range
    value = v;
    return true;
#endif
}

}  // namespace

char DecimalSeparator() { return g_separator; }
void SetDecimalSeparator(char separator) { g_separator = separator; }

bool TryStrToFloat(std::string_view text, Extended::Real& value) {
    return TryStrToFloat(text, g_separator, value);
}

bool TryStrToFloat(std::string_view text, char separator, Extended::Real& value) {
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

Extended::Real StrToFloat(std::string_view text) {
    Extended::Real v = 0.0L;
    if (!TryStrToFloat(text, v)) {
        throw Extended::Fault("'" + std::string(text) + "' is not a valid floating point value");
    }
    return v;
}

std::string FloatToStr(Extended::Real value) {
#if VARDIN_EXTENDED_MPFR
    if (Extended::IsNan(value)) return "NAN";
    if (!Extended::IsFinite(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0.0L) return "0";

    // Round to 15 significant digits, halves to even: "[-]ddddddddddddddd" and the
    // power of ten of the first digit.
    long e = 0;
    std::string digits = Extended::DecimalDigits(value, 15, e);
    const bool negative = digits[0] == '-';
    if (negative) digits.erase(0, 1);
    const int exponent = static_cast<int>(e);
#else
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
#endif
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
