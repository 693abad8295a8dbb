// SPDX-License-Identifier: MIT
#include "FloatToEngReference.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ExtendedGroups.h"

// Steps of AppendFloatToEng, each from the text's rules and none from the product's code:
//  1. |v| below the long double nearest 1e-18 gives the zero text "0.00000000", cut to the
//     width (0 to 10 characters); NaN and infinities "NAN", "INF" or "-INF", filled to the width.
//  2. The group g is the last one of the generated table whose smallest value is not above |v|.
//  3. n = |v| / scale of g, the one division rounded to extended (none for g = 0).
//  4. n = m * 2^-s exactly: its whole part and all its s fraction digits as decimal digit
//     strings (the fraction's digits are those of m mod 2^s times 5^s), by big integers.
//  5. That digit string is rounded to 18 significant digits (half to even), then at the
//     decimals (clamped to 0..18), a first dropped digit of 5 or more rounding up.
//  6. Sign, fill to the width less the number and suffix, number, suffix: none for g = 0,
//     an SI prefix letter from a (-18) to T (12) where asked for, else "e<g>".

namespace FloatToEngReference {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended long double needed");

constexpr int kSignificant = 18;
constexpr int kMaxDecimals = 18;

// A non-negative integer as 32-bit limbs, the least significant first.
class Big {
public:
    explicit Big(std::uint64_t v) {
        for (; v != 0; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
    }
    void Multiply(std::uint32_t k) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            carry += static_cast<std::uint64_t>(limb) * k;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void MultiplyByPow2(int k) {
        for (; k > 0; --k) Multiply(2);
    }
    void MultiplyByPow5(int k) {
        constexpr std::uint32_t kPow5_13 = 1220703125;  // 5^13, the largest below 2^32
        for (; k >= 13; k -= 13) Multiply(kPow5_13);
        for (; k > 0; --k) Multiply(5);
    }
    // Decimal digits, without leading zeros ("" for zero).
    std::string Decimal() const {
        std::vector<std::uint32_t> rest = limbs_;
        std::string reversed;
        while (!rest.empty()) {
            std::uint64_t remainder = 0;
            for (auto limb = rest.rbegin(); limb != rest.rend(); ++limb) {
                const std::uint64_t current = remainder << 32 | *limb;
                *limb = static_cast<std::uint32_t>(current / 1000000000);
                remainder = current % 1000000000;
            }
            while (!rest.empty() && rest.back() == 0) rest.pop_back();
            for (int i = 0; i < 9; ++i, remainder /= 10)
                reversed.push_back(static_cast<char>('0' + remainder % 10));
        }
        while (!reversed.empty() && reversed.back() == '0') reversed.pop_back();
        return std::string(reversed.rbegin(), reversed.rend());
    }

private:
    std::vector<std::uint32_t> limbs_;
};

// A decimal number as its digits and the count of them before the point.
struct Digits {
    std::string digits;
    int point;
};

// The exact decimal expansion of the finite positive x.
Digits Expand(long double x) {
    int k = 0;
    const long double f = std::frexp(x, &k);  // x = f * 2^k, f in [0.5, 1)
    const auto m = static_cast<std::uint64_t>(std::ldexp(f, 64));
    const int s = 64 - k;  // x = m * 2^-s
    if (s <= 0) {
        Big whole(m);
        whole.MultiplyByPow2(-s);
        const std::string d = whole.Decimal();
        return {d, static_cast<int>(d.size())};
    }
    const std::uint64_t wholePart = s >= 64 ? 0 : m >> s;
    const std::uint64_t fractionBits = s >= 64 ? m : m & ((1ULL << s) - 1);
    Big fraction(fractionBits);
    fraction.MultiplyByPow5(s);  // fraction / 2^s = fraction * 5^s / 10^s
    const std::string fractionDigits = fraction.Decimal();
    const std::string wholeDigits = Big(wholePart).Decimal();
    return {
        wholeDigits + std::string(static_cast<std::size_t>(s) - fractionDigits.size(), '0') + fractionDigits,
        static_cast<int>(wholeDigits.size())};
}

// Adds one at the last digit of d, carrying; a carry out of the first digit adds a digit.
void Increment(Digits& d) {
    for (auto i = d.digits.size(); i-- > 0;) {
        if (d.digits[i] != '9') {
            ++d.digits[i];
            return;
        }
        d.digits[i] = '0';
    }
    d.digits.insert(d.digits.begin(), '1');
    ++d.point;
}

// d cut to its first `keep` digits and rounded up where roundUp says so; the whole part keeps its length.
void Cut(Digits& d, std::size_t keep, bool roundUp) {
    d.digits.resize(keep);
    if (roundUp) Increment(d);
    if (d.digits.size() < static_cast<std::size_t>(d.point))
        d.digits.resize(static_cast<std::size_t>(d.point), '0');
}

// To kSignificant significant digits, half to even.
void RoundSignificant(Digits& d) {
    const auto first = d.digits.find_first_not_of('0');
    const std::size_t keep = first + kSignificant;
    if (d.digits.size() <= keep) return;
    const char dropped = d.digits[keep];
    const bool beyond = d.digits.find_first_not_of('0', keep + 1) != std::string::npos;
    const bool odd = (d.digits[keep - 1] - '0') % 2 != 0;
    Cut(d, keep, dropped > '5' || (dropped == '5' && (beyond || odd)));
}

// The digits before the point and `decimals` after it, half up.
void RoundAtDecimals(Digits& d, int decimals) {
    const auto keep = static_cast<std::size_t>(d.point + decimals);
    if (d.digits.size() > keep) {
        Cut(d, keep, d.digits[keep] >= '5');
    }
    d.digits.resize(static_cast<std::size_t>(d.point + decimals), '0');
}

// The smallest value of each group of the table (the first one's taken as zero).
const std::vector<long double>& SmallestValues() {
    static const std::vector<long double> low = [] {
        std::vector<long double> values;
        for (const Extended::GroupEntry& entry : Extended::kGroupEntries)
            values.push_back(
                values.empty() ? 0 : std::ldexp(static_cast<long double>(entry.lowSig), entry.lowExp));
        return values;
    }();
    return low;
}

std::string Suffix(int g, bool prefixes) {
    if (g == 0) return "";
    if (prefixes && g >= -18 && g <= 12) return std::string(1, "afpnum kMGT"[(g + 18) / 3]);
    return "e" + std::to_string(g);
}

std::string Filled(bool negative, int width, const std::string& body) {
    const int fill = std::max(0, width - static_cast<int>(body.size()));
    return (negative ? "-" : "") + std::string(static_cast<std::size_t>(fill), ' ') + body;
}

}  // namespace

void AppendFloatToEng(std::string& out, int decimals, int width, bool prefixes, long double value,
                      char separator) {
    const long double magnitude = std::fabs(value);
    if (std::isnan(value)) {
        out += Filled(false, width, "NAN");
        return;
    }
    if (std::isinf(value)) {
        out += Filled(value < 0, width, "INF");
        return;
    }
    if (magnitude < Extended::kGroupZeroLimit) {
        out += std::string("0.00000000").substr(0, static_cast<std::size_t>(std::clamp(width, 0, 10)));
        return;
    }
    decimals = std::clamp(decimals, 0, kMaxDecimals);

    const std::vector<long double>& low = SmallestValues();
    const auto group = std::upper_bound(low.begin() + 1, low.end(), magnitude) - low.begin() - 1;
    const Extended::GroupEntry& entry = Extended::kGroupEntries[group];
    const long double n =
        entry.g == 0 ? magnitude
                     : magnitude / std::ldexp(static_cast<long double>(entry.scaleSig), entry.scaleExp);

    Digits d = Expand(n);
    RoundSignificant(d);
    RoundAtDecimals(d, decimals);
    const auto point = static_cast<std::size_t>(d.point);
    std::string number = point == 0 ? "0" : d.digits.substr(0, point);
    if (decimals > 0) number += separator + d.digits.substr(point);
    out += Filled(value < 0, width, number + Suffix(entry.g, prefixes));
}

std::string FloatToEng(int decimals, int width, bool prefixes, long double value, char separator) {
    std::string out;
    AppendFloatToEng(out, decimals, width, prefixes, value, separator);
    return out;
}

}  // namespace FloatToEngReference
