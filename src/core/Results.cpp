// SPDX-License-Identifier: MIT
#include "Results.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace Results {
namespace {

// Turns a solved resistor pair into numeric figures and writes them as CSV lines or JSON objects.
// MakeFigures works out currents and powers, Texts renders the figures in kColumns order, and both
// writers build on Texts, so the two formats show the same digits. The total is added digit by
// digit on the resistors' texts, which keeps binary rounding out of it.
template <class T>
std::string ShortestOf(T value) {
    // Ample for the shortest form of a float or double, so the error code is not examined.
    // to_chars writes no terminator; r.ptr marks the end.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// A decimal number: (negative ? -1 : 1) * digits * 10^exponent, digits without leading zeros.
struct Decimal {
    // The exponent belongs to the last digit: 12.5 is digits "125" with exponent -1. Zero has no
    // digits at all.
    bool negative = false;
    std::string digits;
    long exponent = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "-12.5e+07" and the like, as std::to_chars writes them.
bool ReadDecimal(std::string_view text, Decimal& d) {
    std::size_t i = 0;
    d.negative = i < text.size() && text[i] == '-';
    if (d.negative) ++i;
    bool point = false;
    for (; i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && !point)); ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        d.digits += text[i];
        if (point) --d.exponent;
    }
    if (d.digits.empty()) return false;
    if (i < text.size() && text[i] == 'e') {
        const std::string power(text.substr(i + 1));
        char* end = nullptr;
        d.exponent += std::strtol(power.c_str(), &end, 10);
        if (power.empty() || *end != '\0') return false;
        i = text.size();
    }
    // For all zeros the search returns npos, which min cuts to the length, leaving digits empty.
    d.digits.erase(0, std::min(d.digits.find_first_not_of('0'), d.digits.size()));
    return i == text.size();
}

// a + b or a - b (a >= b) of digit strings of one length.
std::string AddDigits(const std::string& a, const std::string& b, bool subtract) {
    std::string sum(a.size() + 1, '0');
    int carry = 0;
    for (std::size_t k = a.size(); k-- > 0;) {
        int v = (a[k] - '0') + (subtract ? -(b[k] - '0') : b[k] - '0') + carry;
        carry = v < 0 ? -1 : v / 10;
        v -= carry * 10;
        sum[k + 1] = static_cast<char>('0' + v);
    }
    sum[0] = static_cast<char>('0' + std::max(carry, 0));
    return sum;
}

// The shorter of the plain and the exponent form, the plain one on a tie, as std::to_chars chooses.
std::string WriteDecimal(const Decimal& d) {
    // Needs at least one digit, the first not zero.
    const std::string& digits = d.digits;
    const auto n = static_cast<long>(digits.size());
    std::string plain;
    if (d.exponent >= 0) {
        plain = digits + std::string(static_cast<std::size_t>(d.exponent), '0');
    } else if (-d.exponent < n) {
        // The point falls inside the digits: "125" with exponent -1 splits after n - 1 = 2 digits
        // into "12.5".
        plain = digits.substr(0, static_cast<std::size_t>(n + d.exponent)) + '.' +
                digits.substr(static_cast<std::size_t>(n + d.exponent));
    } else {
        // Zeros fill the gap after the point: "516" with exponent -5 needs 5 - 3 = 2 of them,
        // giving "0.00516".
        plain = "0." + std::string(static_cast<std::size_t>(-d.exponent - n), '0') + digits;
    }
    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += '.' + digits.substr(1);
    // The power of the first digit, as the point now follows it. Digit "1" with exponent 7 gives
    // "1e+07", which beats the eight characters of "10000000".
    const long power = d.exponent + n - 1;
    char buf[24];
    std::snprintf(buf, sizeof buf, "e%c%02ld", power < 0 ? '-' : '+', std::labs(power));
    scientific += buf;
    const std::string sign = d.negative ? "-" : "";
    // The sign would lengthen both forms equally, so it stays out of the comparison.
    return sign + (plain.size() <= scientific.size() ? plain : scientific);
}

}  // namespace

std::string DecimalSum(std::string_view a, std::string_view b) {
    Decimal x, y;
    if (!ReadDecimal(a, x) || !ReadDecimal(b, y)) return {};
    // Both numbers are brought to the smaller exponent by appending zeros, then padded in front to
    // one width. 4700 + 0.5 becomes 47000 + 00005 at exponent -1.
    const long exponent = std::min(x.exponent, y.exponent);
    x.digits.append(static_cast<std::size_t>(x.exponent - exponent), '0');
    y.digits.append(static_cast<std::size_t>(y.exponent - exponent), '0');
    const std::size_t width = std::max(x.digits.size(), y.digits.size());
    x.digits.insert(0, width - x.digits.size(), '0');
    y.digits.insert(0, width - y.digits.size(), '0');
    // At equal width, string order is numeric order. The larger magnitude goes first, as AddDigits
    // requires when subtracting, and the sum takes its sign.
    if (x.negative != y.negative && x.digits < y.digits) std::swap(x, y);
    Decimal sum;
    sum.negative = x.negative;
    sum.digits = AddDigits(x.digits, y.digits, x.negative != y.negative);
    sum.exponent = exponent;
    sum.digits.erase(0, std::min(sum.digits.find_first_not_of('0'), sum.digits.size()));
    // Opposite numbers cancel to no digits; returning here also guarantees that a nonzero digit is
    // found below.
    if (sum.digits.empty()) return "0";
    const std::size_t last = sum.digits.find_last_not_of('0');
    // Trailing zeros move into the exponent: 1.5 + 8.5 is "100" at exponent -1, then "1" at
    // exponent 1, written "10".
    sum.exponent += static_cast<long>(sum.digits.size() - last - 1);
    sum.digits.erase(last + 1);
    return WriteDecimal(sum);
}

std::string Shortest(float value) { return ShortestOf(value); }
std::string Shortest(double value) { return ShortestOf(value); }

Figures MakeFigures(const Divider::WorkingValues& w, Divider::Variable variable,
                    const Divider::PairValues& pair, const Divider::Circuit& circuit) {
    using Divider::Variable;
    using Extended::Real;
    // The solved voltage replaces the input it was solved for; the others come from w.
    const Real top = variable == Variable::Top ? pair.u : w.Uh;
    const Real bottom = variable == Variable::Bottom ? pair.u : w.Ul;
    Real current = (top - bottom) / pair.total();
    Real lowerCurrent = current;
    // With a load the tap takes or supplies current, so the two resistors no longer share one and
    // each is worked out from its own voltage drop.
    if (circuit.Loaded()) {
        const Real tap = variable == Variable::Tap ? pair.u : w.Um;
        current = (top - tap) / Real(pair.ru);
        lowerCurrent = (tap - bottom) / Real(pair.rl);
    }
    Figures r{};
    r.lowerOhm = pair.rl;
    r.upperOhm = pair.ru;
    r.totalOhm = static_cast<double>(pair.total());
    r.deviationV = pair.deviation;
    r.voltageV = pair.u;
    r.spreadV = pair.spread;
    // The two extremes may come in either order.
    r.voltageMinV = std::min(pair.uTolA, pair.uTolB);
    r.voltageMaxV = std::max(pair.uTolA, pair.uTolB);
    r.currentA = static_cast<double>(current);
    // Powers use the extended current, before its rounding to double.
    r.upperPowerW = static_cast<double>(current * current * Real(pair.ru));
    r.lowerPowerW = static_cast<double>(lowerCurrent * lowerCurrent * Real(pair.rl));
    return r;
}

std::array<std::string, 11> Texts(const Figures& figures, char decimal) {
    std::array<std::string, 11> t{
        Shortest(figures.lowerOhm),    Shortest(figures.upperOhm),    {},
        Shortest(figures.deviationV),  Shortest(figures.voltageV),    Shortest(figures.spreadV),
        Shortest(figures.voltageMinV), Shortest(figures.voltageMaxV), Shortest(figures.currentA),
        Shortest(figures.upperPowerW), Shortest(figures.lowerPowerW),
    };
    // Must precede the separator change, because ReadDecimal accepts only '.' as the point.
    t[2] = DecimalSum(t[0], t[1]);
    // DecimalSum returns nothing when a resistor's text is infinite or NaN; the computed total
    // stands in.
    if (t[2].empty()) t[2] = Shortest(figures.totalOhm);
    if (decimal != '.') {
        for (auto& s : t) std::replace(s.begin(), s.end(), '.', decimal);
    }
    return t;
}

void AppendCsvHeader(std::string& out, char field) {
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        if (i > 0) out += field;
        out += kColumns[i];
    }
    out += '\n';
}

// Numbers are written without quotes, so field must differ from decimal to keep the columns apart.
void AppendCsvFigures(std::string& out, const Figures& figures, char field, char decimal) {
    const auto texts = Texts(figures, decimal);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += field;
        out += texts[i];
    }
    out += '\n';
}

void AppendJsonFigures(std::string& out, const Figures& figures) {
    // Keeps the default '.', the only decimal separator JSON allows.
    const auto texts = Texts(figures);
    out += '{';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ", ";
        out += '"';
        out += kColumns[i];
        out += "\": ";
        out += JsonNumber(texts[i]);
    }
    out += '}';
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; as unsigned they are copied unchanged, which keeps UTF-8 text intact.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string JsonNumber(const std::string& shortest) {
    // The first character after a minus sign tells a number from "inf" or "nan"; empty text also
    // becomes null.
    const char c = shortest.empty() ? ' ' : shortest[shortest[0] == '-' ? 1 : 0];
    return IsDigit(c) ? shortest : "null";
}

}  // namespace Results
