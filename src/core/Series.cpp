// SPDX-License-Identifier: MIT
#include "Series.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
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

struct Table {
    std::vector<int> codes;
    std::vector<float> members;
    std::vector<Extended::Real> upper;  // inclusive upper rounding threshold of each member
};

Table Build(int stride) {
    Table t;
    for (int i = 0; i < 192; i += stride) t.codes.push_back(kE192[i]);
    const std::size_t n = t.codes.size();
    for (int k = kFirstPower; k <= kLastPower; ++k) {
        for (std::size_t j = 0; j < n; ++j) {
            const int c = t.codes[j];
            const int next = j + 1 < n ? t.codes[j + 1] : 1000;
            // Decimal texts hold no separator, so the C library's locale plays no part.
            const std::string value = std::to_string(c) + "e" + std::to_string(k);
            const std::string mid = std::to_string((c + next) * 5) + "e" + std::to_string(k - 1);
            const float f = std::strtof(value.c_str(), nullptr);
            Extended::Real upper = 0;
            Convert::TryStrToFloat(mid, '.', upper);  // the extended value nearest to the decimal
            if (f == 0.0f || std::isinf(f)) continue;
            if (!t.members.empty() && t.members.back() == f) {
                t.upper.back() = upper;  // denormals: neighbours on one float share a band
                continue;
            }
            t.members.push_back(f);
            t.upper.push_back(upper);
        }
    }
    return t;
}

const Table& TableOf(Id id) {
    static Table tables[3];
    static std::once_flag once[3];
    const int i = id == Id::E48 ? 0 : id == Id::E96 ? 1 : 2;
    std::call_once(once[i], [i] { tables[i] = Build(i == 0 ? 4 : i == 1 ? 2 : 1); });
    return tables[i];
}

using X = Extended::CheckedReal;

// Faults for 0, negative values and NaN, as the Resistor functions do; the float of value.
float Checked(Extended::Real value) {
    if (!(value > 0.0L)) Extended::Log10(X(value));  // raises
    return Extended::Store(X(value));
}

bool IsMember(const std::vector<float>& m, float f) { return std::binary_search(m.begin(), m.end(), f); }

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

const std::vector<float>& Members(Id id) { return TableOf(id).members; }

float Round(Id id, Extended::Real value) {
    if (!FromTable(id)) return Extended::Store(X(Resistor::RoundToSeries(Reihe(id), value)));
    if (!(value > 0.0L)) Checked(value);
    const Table& t = TableOf(id);
    const auto it = std::lower_bound(t.upper.begin(), t.upper.end(), value);
    if (it == t.upper.end()) Extended::RaiseOverflow();
    return t.members[static_cast<std::size_t>(it - t.upper.begin())];
}

float Next(Id id, Extended::Real value) {
    const float f = Checked(value);
    if (!FromTable(id)) return Resistor::StepUp(Reihe(id), f);
    const auto& m = Members(id);
    const auto it = IsMember(m, f) ? std::upper_bound(m.begin(), m.end(), f)
                                   : std::upper_bound(m.begin(), m.end(), value,
                                                      [](Extended::Real v, float x) { return v < x; });
    if (it == m.end()) Extended::RaiseOverflow();
    return *it;
}

float Previous(Id id, Extended::Real value) {
    const float f = Checked(value);
    if (!FromTable(id)) return Resistor::StepDown(Reihe(id), f);
    const auto& m = Members(id);
    const auto it = IsMember(m, f) ? std::lower_bound(m.begin(), m.end(), f)
                                   : std::lower_bound(m.begin(), m.end(), value,
                                                      [](float x, Extended::Real v) { return x < v; });
    return it == m.begin() ? 0.0f : *(it - 1);
}

}  // namespace ESeries
