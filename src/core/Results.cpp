// SPDX-License-Identifier: MIT
#include "Results.h"

#include <algorithm>
#include <charconv>

namespace Results {
namespace {

template <class T>
std::string ShortestOf(T value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

}  // namespace

std::string Shortest(float value) { return ShortestOf(value); }
std::string Shortest(double value) { return ShortestOf(value); }

Row MakeRow(const Divider::WorkingValues& w, Divider::Variable variable, const Divider::PairValues& pair) {
    using Divider::Variable;
    const long double top = variable == Variable::Top ? pair.u : w.Uh;
    const long double bottom = variable == Variable::Bottom ? pair.u : w.Ul;
    const long double current = (top - bottom) / pair.total();
    Row r{};
    r.lowerOhm = pair.rl;
    r.upperOhm = pair.ru;
    r.totalOhm = static_cast<double>(pair.total());
    r.deviationV = pair.deviation;
    r.voltageV = pair.u;
    r.spreadV = pair.spread;
    r.voltageMinV = std::min(pair.uTolA, pair.uTolB);
    r.voltageMaxV = std::max(pair.uTolA, pair.uTolB);
    r.currentA = static_cast<double>(current);
    r.upperPowerW = static_cast<double>(current * current * pair.ru);
    r.lowerPowerW = static_cast<double>(current * current * pair.rl);
    return r;
}

std::array<std::string, 11> Texts(const Row& row, char decimal) {
    std::array<std::string, 11> t{
        Shortest(row.lowerOhm),    Shortest(row.upperOhm),    Shortest(row.totalOhm),
        Shortest(row.deviationV),  Shortest(row.voltageV),    Shortest(row.spreadV),
        Shortest(row.voltageMinV), Shortest(row.voltageMaxV), Shortest(row.currentA),
        Shortest(row.upperPowerW), Shortest(row.lowerPowerW),
    };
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

void AppendCsvRow(std::string& out, const Row& row, char field, char decimal) {
    const auto texts = Texts(row, decimal);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += field;
        out += texts[i];
    }
    out += '\n';
}

}  // namespace Results
