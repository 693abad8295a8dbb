// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "Divider.h"
#include "Results.h"

using Divider::Variable;

namespace {

// Resistors go in as lower, then upper. The deviation is a fixed 0.001, unrelated to the other
// arguments, and the spread is the distance between the two tolerance voltages, so a and b may
// come in either order.
Divider::PairValues Pair(float rl, float ru, float u, float a, float b) {
    Divider::PairValues p;
    p.rl = rl;
    p.ru = ru;
    p.u = u;
    p.deviation = 0.001f;
    p.uTolA = a;
    p.uTolB = b;
    p.spread = std::fabs(b - a);
    return p;
}

// The current uses the solved voltage in place of the given one, signed from top to bottom.
TEST(Results, CurrentAndPowersPerBranch) {
    Divider::WorkingValues w;
    w.Uh = 5;
    w.Um = 1.275f;
    w.Ul = 1;
    const struct {
        Variable v;
        float uh, ul, u;
        double current;
    } cases[] = {
        {Variable::Tap, 5, 1, 2, 4.0 / 1000},
        {Variable::Top, 5, 1, 9, 8.0 / 1000},      // solved top 9
        {Variable::Bottom, 5, 1, -3, 8.0 / 1000},  // solved bottom -3
        {Variable::Tap, 0, 5, 2, -5.0 / 1000},     // a falling divider
    };
    for (const auto& c : cases) {
        w.Uh = c.uh;
        w.Ul = c.ul;
        const auto figures = Results::MakeFigures(w, c.v, Pair(250, 750, c.u, 2.1f, 1.9f));
        EXPECT_DOUBLE_EQ(figures.currentA, c.current);
        EXPECT_DOUBLE_EQ(figures.upperPowerW, c.current * c.current * 750);
        EXPECT_DOUBLE_EQ(figures.lowerPowerW, c.current * c.current * 250);
        EXPECT_EQ(figures.voltageMinV, 1.9f);
        EXPECT_EQ(figures.voltageMaxV, 2.1f);
        EXPECT_EQ(figures.voltageV, c.u);
    }
}

// In a loaded circuit the current is the upper resistor's and each power its own resistor's: the
// load or the tap current takes the difference, so (top - bottom) / total would be wrong.
TEST(Results, CurrentAndPowersInALoadedCircuit) {
    Divider::WorkingValues w;
    w.Uh = 5;
    w.Um = 2;
    w.Ul = 0;
    Divider::Circuit loaded;
    loaded.load = 1000;
    Divider::Circuit biased;
    biased.tapCurrent = 1e-3f;
    const struct {
        const Divider::Circuit* circuit;
        Variable v;
        float u;  // the solved voltage
        double upper, lower;
    } cases[] = {
        {&loaded, Variable::Tap, 2, 3.0 / 750, 2.0 / 250},      // the tap's 2 V from the pair
        {&biased, Variable::Top, 6, 4.0 / 750, 2.0 / 250},      // solved top 6
        {&biased, Variable::Bottom, -1, 3.0 / 750, 3.0 / 250},  // solved bottom -1
    };
    for (const auto& c : cases) {
        const auto figures = Results::MakeFigures(w, c.v, Pair(250, 750, c.u, 2.1f, 1.9f), *c.circuit);
        EXPECT_NEAR(figures.currentA, c.upper, 1e-15);
        EXPECT_NEAR(figures.upperPowerW, c.upper * c.upper * 750, 1e-15);
        EXPECT_NEAR(figures.lowerPowerW, c.lower * c.lower * 250, 1e-15);
    }
    // A circuit with bounds alone carries the bare divider's current, bit for bit.
    Divider::Circuit bounded;
    bounded.totalMax = 1e6f;
    const auto pair = Pair(250, 750, 1.3f, 2.1f, 1.9f);
    EXPECT_EQ(Results::MakeFigures(w, Variable::Tap, pair, bounded).currentA,
              Results::MakeFigures(w, Variable::Tap, pair).currentA);
}

// Each number is the shortest text that reads back to the same value; the sum is the exact one
// of the two resistors' texts.
TEST(Results, ShortestTextsReadBack) {
    Divider::WorkingValues w;
    w.Uh = 5;
    const auto figures = Results::MakeFigures(w, Variable::Tap, Pair(10.2f, 29.8f, 1.275f, 0.1f, 0.3f));
    const auto texts = Results::Texts(figures);
    EXPECT_EQ(texts[0], "10.2");
    EXPECT_EQ(texts[1], "29.8");
    EXPECT_EQ(texts[2], "40");  // not 39.999999046325684, 10.2f + 29.8f
    EXPECT_EQ(texts[4], "1.275");
    EXPECT_EQ(texts[6], "0.1");
    float f = 0;
    std::from_chars(texts[5].data(), texts[5].data() + texts[5].size(), f);
    EXPECT_EQ(f, figures.spreadV);
    double d = 0;
    std::from_chars(texts[8].data(), texts[8].data() + texts[8].size(), d);
    EXPECT_EQ(d, figures.currentA);
    EXPECT_EQ(Results::Shortest(1e7f), "1e+07");
}

TEST(Results, CsvUnderPointAndComma) {
    Divider::WorkingValues w;
    w.Uh = 5;
    const auto figures = Results::MakeFigures(w, Variable::Tap, Pair(1600, 4700, 1.2698413f, 1.25f, 1.2875f));
    std::string point, comma;
    Results::AppendCsvHeader(point);
    Results::AppendCsvFigures(point, figures);
    Results::AppendCsvHeader(comma, ';');
    Results::AppendCsvFigures(comma, figures, ';', ',');
    EXPECT_EQ(point.substr(0, point.find('\n')),
              "lower_ohm,upper_ohm,total_ohm,deviation_v,voltage_v,spread_v,voltage_min_v,voltage_max_v,"
              "current_a,upper_power_w,lower_power_w");
    EXPECT_EQ(point.substr(point.find('\n') + 1, 25), "1600,4700,6300,0.001,1.26");
    EXPECT_EQ(comma.substr(comma.find('\n') + 1, 25), "1600;4700;6300;0,001;1,26");
    EXPECT_EQ(std::count(comma.begin(), comma.end(), '.'), 0);
}

TEST(Results, DecimalSumOfTexts) {
    const struct {
        const char *a, *b, *sum;
    } cases[] = {
        {"1.6", "4.7", "6.3"},
        {"0.1", "0.2", "0.3"},
        {"4700", "1600", "6300"},
        {"1e+07", "1e+07", "2e+07"},
        {"1e-10", "1e+12", "1000000000000.0000000001"},
        {"9.99", "0.01", "10"},
        {"1.5e-05", "2.5e-05", "4e-05"},
        {"3.4028235e+38", "3.4028235e+38", "6.805647e+38"},
        {"0", "4.7", "4.7"},
        {"-1.5", "4", "2.5"},
        {"-4", "1.5", "-2.5"},
        {"-1.5", "1.5", "0"},
        {"inf", "1", ""},
        {"nan", "1", ""},
    };
    // The sum is formed on the decimal digits: 1e-10 + 1e+12 needs 23 of them, more than a double
    // holds. Trailing zeros are dropped, so 9.99 + 0.01 gives 10.
    for (const auto& c : cases) EXPECT_EQ(Results::DecimalSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(Results, JsonFiguresAndStrings) {
    Divider::WorkingValues w;
    w.Uh = 5;
    const auto figures = Results::MakeFigures(w, Variable::Tap, Pair(1600, 4700, 1.2698413f, 1.25f, 1.2875f));
    std::string json;
    Results::AppendJsonFigures(json, figures);
    EXPECT_EQ(json.substr(0, 57), "{\"lower_ohm\": 1600, \"upper_ohm\": 4700, \"total_ohm\": 6300,");
    EXPECT_EQ(json.back(), '}');
    EXPECT_EQ(Results::JsonString(std::string("a\"b\\c\n\0", 7)), "\"a\\\"b\\\\c\\u000a\\u0000\"");
    EXPECT_EQ(Results::JsonNumber("inf"), "null");
    EXPECT_EQ(Results::JsonNumber("-nan"), "null");
    EXPECT_EQ(Results::JsonNumber("-0.5"), "-0.5");
}

}  // namespace
