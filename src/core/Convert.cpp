// SPDX-License-Identifier: MIT
#include "Convert.h"

#include <string>

#include "Extended.h"

namespace Convert {

namespace {

// Converts text to extended reals and back with a caller-chosen decimal separator. On the way in,
// TryStrToFloat checks the text itself and rebuilds it with a '.' separator, and ParseC turns that
// copy into a number; StrToFloat turns a refusal into an exception. On the way out, FloatToStr
// settles NaN, infinities and zero first, because Round15 needs a finite nonzero value, then picks
// the notation from the decimal exponent.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses a plain "C" number ("[-]digits[.digits][e[-]digits]") to the nearest extended value.
bool ParseC(const std::string& text, Extended::Real& value) {
    Extended::Real v;
    // The result goes through a local, so the caller's value keeps its old content on failure.
    if (!Extended::ParseDecimal(text, v) || !Extended::IsFinite(v)) return false;  // beyond the range
    value = v;
    return true;
}

// value (finite, nonzero) rounded to 15 significant digits without trailing zeros, its
// sign, and the power of ten of its first digit.
struct Digits {
    std::string digits;
    bool negative;
    int exponent;
};

Digits Round15(const Extended::Real& value) {
    long e = 0;
    // Braced initializers run left to right, so DecimalDigits has set e before the cast reads it.
    Digits d{Extended::DecimalDigits(value, 15, e), false, static_cast<int>(e)};
    d.negative = d.digits[0] == '-';
    // The later steps count positions in digits, so the sign must not stay in front.
    if (d.negative) d.digits.erase(0, 1);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Fixed notation: exponent from -5 to 14.
void AppendFixed(std::string& out, const Digits& d, char separator) {
    if (d.exponent < 0) {
        out += '0';
        out += separator;
        // Exponent -5 with digits "1" adds four zeros after the separator, giving 0.00001.
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
        return;
    }
    const auto intLen = static_cast<std::size_t>(d.exponent) + 1;
    // Digits "12" with exponent 3 have intLen 4, so two zeros restore the dropped places: 1200,
    // without a separator.
    if (d.digits.size() <= intLen) {
        out += d.digits;
        out.append(intLen - d.digits.size(), '0');
    } else {
        out += d.digits.substr(0, intLen);
        out += separator;
        out += d.digits.substr(intLen);
    }
}

// "<mantissa>E<exponent>".
void AppendScientific(std::string& out, const Digits& d, char separator) {
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += separator;
        out += d.digits.substr(1);
    }
    out += 'E';
    out += std::to_string(d.exponent);
}

}  // namespace

bool TryStrToFloat(std::string_view text, Extended::Real& value, char separator) {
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
    // Only the given separator counts: with ',' the text "1.5" stops at the '.' and fails the end
    // check below.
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
    // Leftover characters, such as the second separator in "1.2.3" or an inner blank, make the
    // text invalid.
    if (i != n) return false;
    return ParseC(plain, value);
}

Extended::Real StrToFloat(std::string_view text, char separator) {
    Extended::Real v = 0.0L;
    if (!TryStrToFloat(text, v, separator)) {
        throw Extended::Fault("'" + std::string(text) + "' is not a valid floating point value");
    }
    return v;
}

std::string FloatToStr(Extended::Real value, char separator) {
    if (Extended::IsNan(value)) return "NAN";
    if (!Extended::IsFinite(value)) return value < 0 ? "-INF" : "INF";
    // Negative zero compares equal too, so it loses its sign.
    if (value == 0.0L) return "0";
    const Digits d = Round15(value);
    std::string out = d.negative ? "-" : "";
    // Fixed notation from 0.00001 up, while the integer part has at most 15 digits.
    if (d.exponent >= -5 && d.exponent < 15) {
        AppendFixed(out, d, separator);
    } else {
        // With exponent 15, the value 1e15 becomes "1E15".
        AppendScientific(out, d, separator);
    }
    return out;
}

}  // namespace Convert
