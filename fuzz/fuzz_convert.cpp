// SPDX-License-Identifier: MIT
// Convert::TryStrToFloat / StrToFloat / FloatToStr.
//
// Input: byte 0 picks the separator (bit 0: ',' instead of '.') and the mode (bit 1).
//   Text mode: the remaining bytes are the text. It must be accepted exactly when an
//   independent automaton accepts it (save values beyond the extended range), with the
//   value the C library gives for the same number, and StrToFloat must agree.
//   Number mode: a float (4 bytes) and an extended value (10 bytes) go through
//   FloatToStr and back: the float comes back unchanged, the extended value within
//   the 15 digits, and every text FloatToStr writes is in the grammar.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Convert.h"
#include "Extended.h"
#include "FuzzInput.h"

namespace {

// clang-format off
enum Class { kBlank, kSign, kDigit, kSep, kExp, kOther, kClasses };
enum State { kStart, kSigned, kInt, kSepAfterInt, kFrac, kSepFirst, kE, kESign, kEDigits, kTrail, kStates, kReject };
// clang-format on

Class ClassOf(char c, char separator) {
    if (c == ' ') return kBlank;
    if (c == '+' || c == '-') return kSign;
    if (c >= '0' && c <= '9') return kDigit;
    if (c == separator) return kSep;
    if (c == 'e' || c == 'E') return kExp;
    return kOther;
}

// blanks* [+-]? (D+ (S D*)? | S D+) ([eE] [+-]? D+)? blanks*, as a table of states.
bool InGrammar(std::string_view text, char separator) {
    // clang-format off
    static const State next[kStates][kClasses] = {
        //            blank    sign     digit      sep           exp      other
        /*Start*/    {kStart, kSigned, kInt,     kSepFirst,    kReject, kReject},
        /*Signed*/   {kReject, kReject, kInt,    kSepFirst,    kReject, kReject},
        /*Int*/      {kTrail, kReject, kInt,     kSepAfterInt, kE,      kReject},
        /*SepAfter*/ {kTrail, kReject, kFrac,    kReject,      kE,      kReject},
        /*Frac*/     {kTrail, kReject, kFrac,    kReject,      kE,      kReject},
        /*SepFirst*/ {kReject, kReject, kFrac,   kReject,      kReject, kReject},
        /*E*/        {kReject, kESign, kEDigits, kReject,      kReject, kReject},
        /*ESign*/    {kReject, kReject, kEDigits, kReject,     kReject, kReject},
        /*EDigits*/  {kTrail, kReject, kEDigits, kReject,      kReject, kReject},
        /*Trail*/    {kTrail, kReject, kReject,  kReject,      kReject, kReject},
    };
    // clang-format on
    State s = kStart;
    for (char c : text) {
        s = next[s][ClassOf(c, separator)];
        if (s == kReject) return false;
    }
    return s == kInt || s == kSepAfterInt || s == kFrac || s == kEDigits || s == kTrail;
}

// For a text in the grammar: the decimal exponent of its leading nonzero digit plus its
// exponent, saturated; INT64_MIN for a zero. |value| lies in [10^k, 10^(k+1)).
long long DecimalMagnitude(std::string_view text, char separator) {
    long long lead = 0;  // exponent of the leading nonzero digit
    bool found = false;
    long long fraction = 0;  // position of the current digit after the separator: -1, -2, ...
    bool afterSep = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == separator) {
            afterSep = true;
            continue;
        }
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9') continue;
        if (afterSep) --fraction;
        if (found) {
            if (!afterSep) ++lead;
        } else if (c != '0') {
            found = true;
            lead = afterSep ? fraction : 0;
        }
    }
    if (!found) return INT64_MIN;
    long long exponent = 0;
    bool negative = false;
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-') negative = true;
        if (c >= '0' && c <= '9' && exponent < 1000000000LL) exponent = exponent * 10 + (c - '0');
    }
    return lead + (negative ? -exponent : exponent);
}

// The C library's value of a text in the grammar (blanks and '+' dropped, '.' as separator).
long double Reference(std::string_view text, char separator) {
    std::string plain;
    for (char c : text) {
        if (c == ' ' || c == '+') continue;
        plain += c == separator ? '.' : c;
    }
    return std::strtold(plain.c_str(), nullptr);
}

bool SameValue(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

void CheckText(std::string_view text, char separator) {
    const bool grammar = InGrammar(text, separator);
    long double value = 0;
    const bool accepted = Convert::TryStrToFloat(text, value, separator);
    if (grammar) {
        const long long k = DecimalMagnitude(text, separator);
        // LDBL_MAX is 1.19e4932: from 1e4933 up the value is beyond the range, below 1e4932 within.
        if (k <= 4931) FUZZ_CHECK(accepted, "rejected '%.*s'", int(text.size()), text.data());
        if (k >= 4933 && k != INT64_MIN)
            FUZZ_CHECK(!accepted, "accepted out of range '%.*s'", int(text.size()), text.data());
        if (accepted) {
            const long double ref = Reference(text, separator);
            FUZZ_CHECK(std::isfinite(ref) && SameValue(value, ref), "'%.*s' gave %La, expected %La",
                       int(text.size()), text.data(), value, ref);
        }
    } else {
        FUZZ_CHECK(!accepted, "accepted '%.*s' outside the grammar", int(text.size()), text.data());
    }

    try {
        const long double v = Convert::StrToFloat(text, separator);
        FUZZ_CHECK(accepted && SameValue(v, value), "StrToFloat and TryStrToFloat disagree");
    } catch (const Extended::Fault& e) {
        FUZZ_CHECK(!accepted, "StrToFloat threw on an accepted text");
        // The whole message, NULs the text may hold included.
        const std::string expected = "'" + std::string(text) + "' is not a valid floating point value";
        FUZZ_CHECK(e.message() == expected, "message '%s'", e.what());
    }
}

// A text FloatToStr wrote: in the grammar, and its value back.
long double Back(const std::string& text, char separator) {
    FUZZ_CHECK(InGrammar(text, separator), "FloatToStr wrote '%s'", text.c_str());
    FUZZ_CHECK(text.find(' ') == std::string::npos && text.find('e') == std::string::npos, "'%s'",
               text.c_str());
    long double v = 0;
    FUZZ_CHECK(Convert::TryStrToFloat(text, v, separator), "'%s' does not read back", text.c_str());
    return v;
}

void CheckRoundTrips(float f, long double x, char separator) {
    if (std::isfinite(f)) {
        const std::string text = Convert::FloatToStr(f, separator);
        const float back = Extended::Store(Back(text, separator));
        FUZZ_CHECK(back == f, "float %a -> '%s' -> %a", static_cast<double>(f), text.c_str(),
                   static_cast<double>(back));
    }
    if (std::isfinite(x)) {
        const std::string text = Convert::FloatToStr(x, separator);
        const long double back = Back(text, separator);
        if (std::fabs(x) >= LDBL_MIN) {
            // 15 significant digits: within half a unit of the 15th digit.
            FUZZ_CHECK(std::fabs(back - x) <= 5.0001e-15L * std::fabs(x), "%La -> '%s' -> %La", x,
                       text.c_str(), back);
        } else {
            FUZZ_CHECK(std::fabs(back - x) <= 5.0001e-15L * LDBL_MIN, "%La -> '%s'", x, text.c_str());
        }
        FUZZ_CHECK(std::signbit(back) == std::signbit(x) || x == 0, "sign of '%s'", text.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::uint8_t mode = in.U8();
    const char separator = (mode & 1) ? ',' : '.';
    if (mode & 2) {
        const float f = in.F32();
        const long double x = in.F80();
        CheckRoundTrips(f, x, '.');
        CheckRoundTrips(f, x, ',');
    } else {
        CheckText(in.Rest(), separator);
    }
    return 0;
}
