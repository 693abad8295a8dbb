// SPDX-License-Identifier: MIT
// MyStrings::FloatToEng / AppendFloatToEng.
//
// Input: byte 0 picks how the value is made (raw extended bits, a float, a power of ten
// or a decimal near a rounding edge, each nudged by a few ulps) and the separator; the
// value is written in the call forms (2,7) (3,8) (2,9) with prefixes on and off, and in
// one more form from the input. Checked: the zero text; the sign only for negative
// values, whose text is "-" and the text of the magnitude; a non-negative text has the
// width unless its number overflows the field (then no fill); the shape
// fill, digits, separator, decimals, suffix; the group: |value| / 10^g in [1, 1000);
// the digits within half a unit of the last decimal of that quotient; prefixes on and
// off give the same number; where long double is the x87 format, the text equals the
// exact-expansion reference's (tests/core/FloatToEngReference) byte for byte.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#if VARDIN_X87_REFERENCE
#include "FloatToEngReference.h"
#endif
#include "FuzzInput.h"
#include "MyStrings.h"

namespace {

long double Nudge(long double v, int ulps) {
    for (; ulps > 0; --ulps) v = std::nextafter(v, HUGE_VALL);
    for (; ulps < 0; ++ulps) v = std::nextafter(v, -HUGE_VALL);
    return v;
}

long double MakeValue(FuzzInput& in, std::uint8_t how) {
    const int ulps = static_cast<std::int8_t>(in.U8()) / 4;
    const bool negative = in.U8() & 1;
    long double v = 0;
    switch (how % 4) {
        case 0: return in.F80();
        case 1: v = in.F32(); break;
        case 2: {  // 10^k, mostly near the prefix range
            const std::uint16_t r = in.U16();
            const int k = (r & 0x8000) ? static_cast<int>(r % 9865) - 4950 : static_cast<int>(r % 70) - 30;
            v = std::strtold(("1e" + std::to_string(k)).c_str(), nullptr);
            break;
        }
        default: {  // d.ddd5 or 999.99x style values times 1000^j
            const unsigned digits = in.U32() % 1000000u;
            const int shift = static_cast<int>(in.U8() % 7);
            const int j = static_cast<int>(in.U8() % 24) - 10;
            char text[64];
            std::snprintf(text, sizeof text, "%u5e%d", digits, 3 * j - shift - 1);
            v = std::strtold(text, nullptr);
            break;
        }
    }
    v = Nudge(v, ulps);
    return negative ? -v : v;
}

int GroupOfLetter(char c) {
    switch (c) {
        case 'a': return -18;
        case 'f': return -15;
        case 'p': return -12;
        case 'n': return -9;
        case 'u': return -6;
        case 'm': return -3;
        case 'k': return 3;
        case 'M': return 6;
        case 'G': return 9;
        case 'T': return 12;
        default: return 0;
    }
}

struct Parsed {
    std::string number;  // digits and separator
    int group;
    std::size_t suffixLength;
};

// Checks the text of a non-negative, non-zero value and returns its parts.
Parsed CheckShape(const std::string& text, int decimals, int width, bool prefixes, char separator) {
    const int d = decimals < 0 ? 0 : decimals > 18 ? 18 : decimals;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t fill = i;
    const std::size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t intDigits = i - intStart;
    FUZZ_CHECK(intDigits >= 1 && intDigits <= 4, "'%s': integer digits", text.c_str());
    if (d > 0) {
        FUZZ_CHECK(i < text.size() && text[i] == separator, "'%s': separator", text.c_str());
        ++i;
        for (int k = 0; k < d; ++k, ++i)
            FUZZ_CHECK(i < text.size() && text[i] >= '0' && text[i] <= '9', "'%s': decimals", text.c_str());
    }
    Parsed p{text.substr(intStart, i - intStart), 0, text.size() - i};
    const std::string suffix = text.substr(i);
    if (!suffix.empty()) {
        if (suffix.size() == 1) {
            p.group = GroupOfLetter(suffix[0]);
            FUZZ_CHECK(prefixes && p.group != 0, "'%s': suffix", text.c_str());
        } else {
            FUZZ_CHECK(suffix[0] == 'e', "'%s': suffix", text.c_str());
            std::size_t k = 1;
            if (suffix[k] == '-') ++k;
            FUZZ_CHECK(k < suffix.size() && suffix[k] >= '1' && suffix[k] <= '9', "'%s'", text.c_str());
            for (std::size_t m = k; m < suffix.size(); ++m)
                FUZZ_CHECK(suffix[m] >= '0' && suffix[m] <= '9', "'%s': suffix", text.c_str());
            p.group = std::atoi(suffix.c_str() + 1);
            FUZZ_CHECK(p.group % 3 == 0 && p.group != 0, "'%s': group", text.c_str());
            FUZZ_CHECK(!prefixes || p.group >= 15 || p.group <= -21, "'%s': prefix expected", text.c_str());
        }
    }
    // The width, or longer without fill when the number overflows its field.
    if (width >= 0 && text.size() > static_cast<std::size_t>(width)) {
        FUZZ_CHECK(fill == 0, "'%s' longer than %d with fill", text.c_str(), width);
    } else {
        FUZZ_CHECK(static_cast<int>(text.size()) == (width < 0 ? static_cast<int>(text.size()) : width),
                   "'%s' not %d long", text.c_str(), width);
    }
    return p;
}

void CheckValue(const Parsed& p, long double magnitude, int decimals, const std::string& text) {
    const int d = decimals < 0 ? 0 : decimals > 18 ? 18 : decimals;
    std::string plain = p.number;
    for (char& c : plain)
        if (c < '0' || c > '9') c = '.';
    const long double shown = std::strtold(plain.c_str(), nullptr);
    const long double quotient = magnitude / std::pow(10.0L, p.group);
    // The group: the quotient in [1, 1000), give or take the scale's last digits.
    FUZZ_CHECK(quotient >= 1.0L - 1e-14L && quotient < 1000.0L * (1.0L + 1e-14L),
               "'%s' for %La: quotient %Lg", text.c_str(), magnitude, quotient);
    const long double unit = std::pow(10.0L, -d);
    FUZZ_CHECK(std::fabs(shown - quotient) <= 0.5L * unit + 1e-14L * quotient,
               "'%s' for %La: %Lg shown, %.21Lg", text.c_str(), magnitude, shown, quotient);
    FUZZ_CHECK(shown >= 1.0L - 1e-14L && shown <= 1000.0L, "'%s'", text.c_str());
}

void CheckForm(long double value, int decimals, int width, char separator) {
    const std::string on = MyStrings::FloatToEng(decimals, width, true, value, separator);
    const std::string off = MyStrings::FloatToEng(decimals, width, false, value, separator);
    const long double magnitude = std::fabs(value);

#if VARDIN_X87_REFERENCE
    for (const bool prefixes : {true, false}) {
        const std::string& text = prefixes ? on : off;
        const std::string expected =
            FloatToEngReference::FloatToEng(decimals, width, prefixes, value, separator);
        FUZZ_CHECK(text == expected, "'%s' for %La (%d, %d, %d), the reference '%s'", text.c_str(), value,
                   decimals, width, prefixes, expected.c_str());
    }
#endif

    std::string appended = "abc";
    MyStrings::AppendFloatToEng(appended, decimals, width, true, value, separator);
    FUZZ_CHECK(appended == "abc" + on, "append '%s' vs '%s'", appended.c_str(), on.c_str());

    if (std::isnan(value) || std::isinf(value)) {
        const std::string body = std::isnan(value) ? "NAN" : "INF";
        const bool minus = std::isinf(value) && value < 0;
        const std::size_t n = width > 3 ? static_cast<std::size_t>(width) : 3;
        const std::string expected = (minus ? "-" : "") + std::string(n - 3, ' ') + body;
        FUZZ_CHECK(on == expected && off == expected, "'%s' for a non-finite value", on.c_str());
        return;
    }
    if (magnitude < 1e-18L) {
        const int n = width < 0 ? 0 : width > 10 ? 10 : width;
        const std::string zero = std::string("0.00000000").substr(0, static_cast<std::size_t>(n));
        FUZZ_CHECK(on == zero && off == zero, "zero text '%s' for %La width %d", on.c_str(), value, width);
        return;
    }
    for (const std::string* t : {&on, &off}) {
        const bool prefixes = t == &on;
        std::string body = *t;
        if (value < 0) {
            FUZZ_CHECK(!body.empty() && body[0] == '-', "'%s' for %La: no sign", body.c_str(), value);
            body.erase(0, 1);
            const std::string positive =
                MyStrings::FloatToEng(decimals, width, prefixes, magnitude, separator);
            FUZZ_CHECK(body == positive, "'%s' vs '-%s'", t->c_str(), positive.c_str());
        }
        FUZZ_CHECK(body.find('-') == std::string::npos || body.find("e-") != std::string::npos,
                   "'%s': stray sign", t->c_str());
        const Parsed p = CheckShape(body, decimals, width, prefixes, separator);
        CheckValue(p, magnitude, decimals, *t);
        if (prefixes) {
            const std::string offBody = value < 0 ? off.substr(1) : off;
            const Parsed q = CheckShape(offBody, decimals, width, false, separator);
            FUZZ_CHECK(q.number == p.number && q.group == p.group, "'%s' vs '%s'", on.c_str(), off.c_str());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::uint8_t how = in.U8();
    const char separator = (how & 0x80) ? ',' : '.';
    const int extraDecimals = in.Range(-2, 20);
    const int extraWidth = in.Range(-2, 40);
    const long double value = MakeValue(in, how);

    CheckForm(value, 2, 7, separator);
    CheckForm(value, 3, 8, separator);
    CheckForm(value, 2, 9, separator);
    CheckForm(value, extraDecimals, extraWidth, separator);
    return 0;
}
