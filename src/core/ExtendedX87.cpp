// SPDX-License-Identifier: MIT
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "Extended.h"

#if defined(__GLIBC__)
#include <locale.h>
#endif

namespace Extended {

Bits BitsOf(const long double& x) {
    Bits b;
    std::uint16_t se;
    std::memcpy(&b.significand, &x, 8);
    std::memcpy(&se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    b.signExponent = se;
    return b;
}

bool ParseDecimal(const std::string& text, Real& value) {
#if defined(__GLIBC__)
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const long double v = strtold_l(text.c_str(), &end, c_locale);
    if (end != text.c_str() + text.size()) return false;
    value = v;
    return true;
#else
    // strtold reads the C library's locale, whose decimal point stands for '.' here
    // (from_chars of a long double is only a double's precision on some libraries).
    std::string local = text;
    const char point = *std::localeconv()->decimal_point;
    for (char& c : local) {
        if (c == '.') c = point;
    }
    char* end = nullptr;
    const long double v = std::strtold(local.c_str(), &end);
    if (end != local.c_str() + local.size()) return false;
    value = v;
    return true;
#endif
}

std::string DecimalDigits(Real a, int digits, long& exponent) {
    // The scientific form d.ddd...e[+-]x with digits - 1 decimals.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, digits - 1);
    std::string out;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p != '.') out += *p;
    }
    if (p + 1 < res.ptr && p[1] == '+') ++p;  // from_chars takes no plus sign
    std::from_chars(p + 1, res.ptr, exponent);
    return out;
}

}  // namespace Extended
