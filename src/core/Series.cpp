// SPDX-License-Identifier: MIT
#include "Series.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "Convert.h"
#include "Extended.h"
#include "Resistor.h"

namespace ESeries {
namespace {

// IEC 60063, E192: 919 by the formula round(100 * 10^(i/192)) is 920 in the table.
constexpr int kE192[192] = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123, 124, 126,
    127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152, 154, 156, 158, 160,
    162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203,
    205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328,
    332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530,
    536, 542, 549, 556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988,
};

// Decades of code c * 10^k: from below the smallest float denormal to beyond FLT_MAX.
constexpr int kFirstPower = -48;
constexpr int kLastPower = 36;
constexpr std::size_t kDecades = kLastPower - kFirstPower + 1;

// One decade's members, ascending, each with the inclusive upper threshold of its rounding
// band. Codes that round to 0 or beyond the float range are left out; codes that round onto
// one float count once, with the band of the last (denormals). The last member of a decade
// can be the first of the next one.
struct DecadeMembers {
    std::atomic<bool> built{false};
    std::once_flag once;
    std::vector<float> members;
    std::vector<Extended::Real> upper;
};

struct Table {
    explicit Table(int stride) {
        for (int i = 0; i < 192; i += stride) codes.push_back(kE192[i]);
    }
    std::vector<int> codes;
    std::array<DecadeMembers, kDecades> decades;  // each built on first use
    std::once_flag allOnce;
    std::vector<float> all;  // every decade's members, each float once
};

void Build(const std::vector<int>& codes, int k, DecadeMembers& d) {
    const std::size_t n = codes.size();
    d.members.reserve(n);
    d.upper.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
        const int c = codes[j];
        const int next = j + 1 < n ? codes[j + 1] : 1000;
        // Decimal texts hold no separator, so the C library's locale plays no part.
        const std::string value = std::to_string(c) + "e" + std::to_string(k);
        const std::string mid = std::to_string((c + next) * 5) + "e" + std::to_string(k - 1);
        const float f = std::strtof(value.c_str(), nullptr);
        if (f == 0.0f || std::isinf(f)) continue;
        Extended::Real upper = 0;
        Convert::TryStrToFloat(mid, upper);  // the extended value nearest to the decimal
        if (!d.members.empty() && d.members.back() == f) {
            d.upper.back() = upper;  // denormals: neighbours on one float share a band
            continue;
        }
        d.members.push_back(f);
        d.upper.push_back(upper);
    }
}

Table& TableOf(Id id) {
    static Table tables[3] = {Table(4), Table(2), Table(1)};
    return tables[id == Id::E48 ? 0 : id == Id::E96 ? 1 : 2];
}

const DecadeMembers& DecadeAt(Table& t, std::size_t i) {
    DecadeMembers& d = t.decades[i];
    if (!d.built.load(std::memory_order_acquire)) {
        std::call_once(d.once, [&t, &d, i] {
            Build(t.codes, kFirstPower + static_cast<int>(i), d);
            d.built.store(true, std::memory_order_release);
        });
    }
    return d;
}

// The powers 10^(k + 2) that open the decades (every table's first code is 100): the float
// nearest to each, which is the decade's first member where it is not 0, and the extended
// value nearest to each, below every rounding threshold of the decade.
struct Powers {
    Powers() {
        for (std::size_t i = 0; i < kDecades; ++i) {
            const std::string text = "1e" + std::to_string(kFirstPower + static_cast<int>(i) + 2);
            first[i] = std::strtof(text.c_str(), nullptr);
            Convert::TryStrToFloat(text, exact[i]);
        }
    }
    std::array<float, kDecades> first{};
    std::array<Extended::Real, kDecades> exact{};
};

const Powers& PowersOfTen() {
    static const Powers powers;
    return powers;
}

// The decade whose opening power is about v, within one or two: floor(log10 v) is about
// 77/256 of v's binary exponent (denormals start from the first decade).
std::size_t Estimate(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 23U) & 0xffU);  // 0 for 0 and denormals; v >= 0
    if (biased == 0) return 0;
    const int i = biased * 77 / 256 - 38 - kFirstPower - 2;  // (biased - 127) * log10(2) - ...
    return static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(kDecades) - 1));
}

// The last decade whose opening power p satisfies below(p, x), sought from the decade of near,
// a float about x; 0 when none does.
template <class T, class Below>
std::size_t LastDecade(const std::array<T, kDecades>& p, const Extended::Real& x, float near, Below below) {
    std::size_t i = Estimate(near);
    while (i > 0 && !below(p[i], x)) --i;
    while (i + 1 < kDecades && below(p[i + 1], x)) ++i;
    return i;
}

bool AtMost(float p, const Extended::Real& x) { return p <= x; }
bool Below(float p, const Extended::Real& x) { return p < x; }

// A member of decade i lies between the float of its opening power and the next decade's
// (rounding keeps the order of 100 * 10^k <= code * 10^k < 1000 * 10^k). So the decade of the
// last opening float at most x holds the first member above x or else that of the next
// decade opens it; the decade of the last opening float below x holds the last member below x
// or none is.

// The smallest member above x (x > 0, a float or an extended value; near, a float about x);
// overflows when none is a float.
template <class Key>
float FirstAbove(Table& t, const Key& x, float near) {
    const Powers& p = PowersOfTen();
    const std::size_t i = LastDecade(p.first, x, near, AtMost);
    const auto& m = DecadeAt(t, i).members;
    const auto it = std::upper_bound(m.begin(), m.end(), x, [](const Key& v, float f) { return v < f; });
    if (it != m.end()) return *it;
    if (i + 1 == kDecades) Extended::RaiseOverflow();
    return p.first[i + 1];
}

// The largest member below x (x > 0; near, a float about x); 0 when none is.
float LastBelow(Table& t, const Extended::Real& x, float near) {
    const auto& m = DecadeAt(t, LastDecade(PowersOfTen().first, x, near, Below)).members;
    const auto it =
        std::lower_bound(m.begin(), m.end(), x, [](float f, const Extended::Real& v) { return f < v; });
    return it == m.begin() ? 0.0f : *(it - 1);
}

bool IsMember(Table& t, float f) {
    const auto& m = DecadeAt(t, LastDecade(PowersOfTen().first, f, f, AtMost)).members;
    return std::binary_search(m.begin(), m.end(), f);
}

using X = Extended::CheckedReal;

// Faults for 0, negative values and NaN, as the Resistor functions do; the float of value.
float Checked(Extended::Real value) {
    if (!(value > 0.0L)) Extended::Log10(X(value));  // raises
    return Extended::Store(X(value));
}

}  // namespace

bool Find(std::string_view name, Id& id) {
    for (const Info& info : kAll) {
        const std::string_view n(info.name);
        if (n.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < n.size(); ++i) {
            const char c = name[i] == 'e' ? 'E' : name[i];
            same = same && c == n[i];
        }
        if (same) {
            id = info.id;
            return true;
        }
    }
    return false;
}

const std::vector<int>& Codes(Id id) { return TableOf(id).codes; }

const std::vector<float>& Members(Id id) {
    Table& t = TableOf(id);
    std::call_once(t.allOnce, [&t] {
        for (std::size_t i = 0; i < kDecades; ++i) {
            for (const float f : DecadeAt(t, i).members) {
                if (t.all.empty() || t.all.back() != f) t.all.push_back(f);
            }
        }
    });
    return t.all;
}

// Rounding thresholds of decade i lie between its opening power's extended value and the
// next one's: the first threshold at least value is in the decade of the last opening value
// below it, or later (where codes that round to 0 hold the decade's first ones).
float Round(Id id, Extended::Real value) {
    if (!FromTable(id)) return Extended::Store(X(Resistor::RoundToSeries(Reihe(id), value)));
    if (!(value > 0.0L)) Checked(value);
    Table& t = TableOf(id);
    std::size_t i = LastDecade(PowersOfTen().exact, value, Extended::ToFloat(value),
                               [](const Extended::Real& p, const Extended::Real& v) { return p < v; });
    for (; i < kDecades; ++i) {
        const DecadeMembers& d = DecadeAt(t, i);
        const auto it = std::lower_bound(d.upper.begin(), d.upper.end(), value);
        if (it != d.upper.end()) return d.members[static_cast<std::size_t>(it - d.upper.begin())];
    }
    Extended::RaiseOverflow();
}

float Next(Id id, Extended::Real value) {
    const float f = Checked(value);
    if (!FromTable(id)) return Resistor::StepUp(Reihe(id), f);
    Table& t = TableOf(id);
    return IsMember(t, f) ? FirstAbove(t, f, f) : FirstAbove(t, value, f);
}

float NextMember(Id id, float value) { return FirstAbove(TableOf(id), value, value); }

float Previous(Id id, Extended::Real value) {
    const float f = Checked(value);
    if (!FromTable(id)) return Resistor::StepDown(Reihe(id), f);
    Table& t = TableOf(id);
    return IsMember(t, f) ? LastBelow(t, f, f) : LastBelow(t, value, f);
}

}  // namespace ESeries
