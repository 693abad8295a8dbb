// SPDX-License-Identifier: MIT
#include "PairPlot.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPolygonF>
#include <QSvgGenerator>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Front.h"
#include "MyStrings.h"
#include "Results.h"
#include "Series.h"
#include "WindowStyle.h"

namespace PairPlot {

namespace {

constexpr double kMarkRadius = 2.5;
constexpr double kFrontRadius = 5.0;  // half the diamond's diagonal
constexpr double kRingRadius = 9.0;
constexpr int kMarkAlpha = 170;  // a plain mark's opacity; overlapping ones read darker
// An SVG viewer may set the texts in a wider font than Qt measured: room left for it.
constexpr double kWiderFont = 1.3;

// The engineering text of value with up to three decimals, trailing zeros dropped, split into
// the number and the prefix letter ("1.5", "m"); an exponent stays with the number. The decimal
// separator is the memo's lines' ("1,5" under a decimal comma).
std::pair<QString, QString> EngParts(double value, char separator) {
    if (value == 0) return {QStringLiteral("0"), QString()};
    // A tick's value a hair above its decimal, so that 1e-6 reads 1u rather than 1000n.
    const std::string text = MyStrings::FloatToEng(3, 0, true, value * (1 + 1e-12), separator);
    // The number is the leading run of digits, separator, minus signs and blanks; the first other
    // character starts the prefix, so 1.500m splits into 1.500 and m.
    std::size_t end = 0;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) != 0 ||
                                 text[end] == separator || text[end] == '-' || text[end] == ' '))
        ++end;
    std::string number = text.substr(0, end);
    // Only a number with a separator loses its zeros, or 100 would shrink to 1; 2.000 drops them
    // and then the separator, leaving 2.
    if (number.find(separator) != std::string::npos) {
        while (number.back() == '0') number.pop_back();
        if (number.back() == separator) number.pop_back();
    }
    std::string prefix = text.substr(end);
    // The exponent goes back on after the trimming, so 1.500e20 becomes 1.5e20 and the exponent's
    // own zero stays.
    if (!prefix.empty() && prefix[0] == 'e') {
        number += prefix;  // an exponent beyond the prefixes
        prefix.clear();
    }
    return {QString::fromLatin1(number.c_str()).trimmed(), QString::fromLatin1(prefix.c_str())};
}

// "1k", "10", "2.2M"
QString Ohms(double value, char separator) {
    const auto [number, prefix] = EngParts(value, separator);
    return number + prefix;
}

// "5 mV", "0 V", "-1.5 mV"; unit "A", "W" likewise.
QString WithUnit(double value, const char* unit, char separator) {
    const auto [number, prefix] = EngParts(value, separator);
    return number + QLatin1Char(' ') + prefix + QLatin1String(unit);
}

// A fixed pixel size keeps the widths that Layout measures equal to those the drawing functions
// use; both have to take their font from here.
QFont PlotFont(bool bold = false) {
    QFont font = WindowStyle::WindowFont();
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

// Totals at whole decades, every step-th of them when there are many; 1, 2 and 5 within a decade
// when the range spans less than two.
std::vector<double> TotalTicks(double logMin, double logMax) {
    std::vector<double> ticks;
    const double low = std::floor(logMin);
    const double high = std::ceil(logMax);
    if (logMax - logMin < 2) {
        // For logarithms from 2.1 to 3.4, k runs from 2 to 4 and the test in the loop keeps 200,
        // 500, 1000 and 2000, dropping 100 and 5000 as outside.
        for (double k = low; k <= high; ++k) {
            for (const double m : {1.0, 2.0, 5.0}) {
                const double v = m * std::pow(10.0, k);
                const double lv = std::log10(v);
                if (lv >= logMin && lv <= logMax) ticks.push_back(v);
            }
        }
        return ticks;
    }
    // Keeps the ticks to about eight: for 0.5 to 18.2 the 19 decades over 8 round up to a step of
    // 3, and starting at a multiple of it gives the decades 3, 6, 9, 12, 15 and 18.
    const double step = std::max(1.0, std::ceil((high - low) / 8));
    for (double k = std::ceil(logMin / step) * step; k <= logMax; k += step)
        ticks.push_back(std::pow(10.0, k));
    return ticks;
}

// Multiples of 1, 2 or 5 times a power of ten, about three on each side of 0.
std::vector<double> DeviationTicks(double limit) {
    // limit has to be above 0 for the logarithm, which Data's yLimit_ ensures. A limit of 0.0055
    // gives raw 0.00183 and magnitude 0.001, so the step is 0.002 and the ticks run from -0.004 to
    // 0.004.
    const double raw = limit / 3;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * magnitude;
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * magnitude >= raw) {
            step = m * magnitude;
            break;
        }
    }
    std::vector<double> ticks;
    // The small addend keeps the outermost tick when rounding leaves the quotient a hair under a
    // whole number.
    const auto count = static_cast<int>(std::floor(limit / step + 1e-9));
    // Counting in whole steps makes the middle tick exactly 0, which DrawAxes tests for with ==.
    for (int i = -count; i <= count; ++i) ticks.push_back(i * step);
    return ticks;
}

// Blends each channel linearly, weight 0 giving a and weight 1 giving b; the result is opaque, so
// a translucent colour over a ground can be measured as it will look.
QColor Mix(const QColor& a, const QColor& b, double weight) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * weight),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * weight),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * weight));
}

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// colour, or lighter or darker (away from ground) at its hue and saturation just until, drawn at
// opacity over ground, it stands out from ground by 3:1.
QColor Readable(const QColor& colour, const QColor& ground, double opacity) {
    constexpr double kRatio = 3.0;
    constexpr int kSteps = 64;
    const bool lighter = Contrast(Qt::white, ground) > Contrast(Qt::black, ground);
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    colour.toHsl().getHslF(&hue, &saturation, &lightness);
    QColor c = colour;
    // The test comes before each change, so a colour that already stands out is returned as given.
    // It measures the blend over ground, not c itself, because a translucent mark looks fainter.
    // The last step has t = 1, plain white or black, which ends the search even if the ratio is
    // not reached.
    for (int step = 1; step <= kSteps && Contrast(Mix(ground, c, opacity), ground) < kRatio; ++step) {
        const float t = static_cast<float>(step) / kSteps;
        c = QColor::fromHslF(hue, saturation,
                             lighter ? lightness + (1 - lightness) * t : lightness * (1 - t));
    }
    return c;
}

// A plain mark as a small picture stamped at whole device pixels: on a raster device far cheaper
// than an ellipse a mark.
QImage MarkSprite(const QColor& color, qreal ratio) {
    // An odd side gives the sprite a middle pixel for DrawMarks to put on the mark's position:
    // ratio 1 gives 7 pixels, ratio 2 gives 11.
    const int side = 2 * static_cast<int>(std::ceil(kMarkRadius * ratio)) + 1;
    QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    {
        QPainter painter(&sprite);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(side / 2.0, side / 2.0), kMarkRadius * ratio, kMarkRadius * ratio);
    }
    sprite.setDevicePixelRatio(ratio);
    return sprite;
}

QPolygonF Diamond(QPointF c, double r) {
    return QPolygonF({{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}});
}

// The marks off the front counted per device pixel of the area: the density raster's cells.
struct Counts {
    int width = 0;
    int height = 0;
    qreal ratio = 1;
    std::uint32_t most = 0;
    std::vector<std::uint32_t> cells;  // row by row

    std::uint32_t& Cell(int x, int y) {
        return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
    // The marks in the cells that rect touches; origin is the area's top left.
    std::size_t In(const QRectF& rect, QPointF origin) {
        // Turns a coordinate into a cell index clamped to the raster, so a rect reaching past the
        // area still reads valid cells, those at the edge.
        const auto cell = [&](double v, double from, int count) {
            return std::clamp(static_cast<int>(std::floor((v - from) * ratio)), 0, count - 1);
        };
        std::size_t sum = 0;
        for (int y = cell(rect.top(), origin.y(), height); y <= cell(rect.bottom(), origin.y(), height); ++y)
            for (int x = cell(rect.left(), origin.x(), width); x <= cell(rect.right(), origin.x(), width);
                 ++x)
                sum += Cell(x, y);
        return sum;
    }
};

Counts CountMarks(const Data& data, const Layout& layout, qreal ratio) {
    const QRectF area = layout.Area();
    Counts counts;
    counts.ratio = ratio;
    // The size is cut to whole cells and kept at 1 or more, so a mark on the right or bottom edge
    // can compute an index past the last cell; the clamp below puts it into that one.
    counts.width = std::max(1, static_cast<int>(area.width() * ratio));
    counts.height = std::max(1, static_cast<int>(area.height() * ratio));
    counts.cells.assign(static_cast<std::size_t>(counts.width) * static_cast<std::size_t>(counts.height), 0);
    for (std::size_t i = 0; i < data.Size(); ++i) {
        if (data.OnFront(i)) continue;
        const QPointF at = (layout.At(data, i) - area.topLeft()) * ratio;
        const int x = std::clamp(static_cast<int>(at.x()), 0, counts.width - 1);
        const int y = std::clamp(static_cast<int>(at.y()), 0, counts.height - 1);
        counts.most = std::max(counts.most, ++counts.Cell(x, y));
    }
    return counts;
}

// The counts as the mark colour whose opacity rises from a plain mark's with the logarithm of the
// count, at the counts' device pixel ratio.
QImage Density(Counts& counts, const QColor& color) {
    QImage image(counts.width, counts.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Makes the fullest cell's logarithm come to 1: with most at 7, a cell of 1 has log 2 / log 8
    // = 1/3 and alpha 170 + 28 = 198, while a cell of 7 reaches the top of the range. With no
    // counts the scale is 0, which avoids dividing by log 1 = 0.
    const double scale = counts.most > 0 ? 1 / std::log1p(static_cast<double>(counts.most)) : 0;
    for (int y = 0; y < counts.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < counts.width; ++x) {
            const std::uint32_t n = counts.Cell(x, y);
            if (n == 0) continue;
            const int alpha = kMarkAlpha + static_cast<int>((255 - kMarkAlpha) *
                                                            std::log1p(static_cast<double>(n)) * scale);
            line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), alpha));
        }
    }
    image.setDevicePixelRatio(counts.ratio);
    return image;
}

}  // namespace

// Takes the pairs over and works out once what each drawing needs: totals, their logarithms, the
// front and the axis ranges. totals_, logTotals_ and onFront_ run parallel to pairs_, so one index
// means the same pair in each, while front_ holds such indices.
Data::Data(const Divider::WorkingValues& inputs, Divider::Variable variable,
           std::vector<Divider::PairValues> pairs, char separator, const Divider::Circuit& circuit)
    : inputs_(inputs),
      variable_(variable),
      pairs_(std::move(pairs)),
      separator_(separator),
      circuit_(circuit) {
    totals_.reserve(pairs_.size());
    logTotals_.reserve(pairs_.size());
    std::vector<Front::Point> points;
    points.reserve(pairs_.size());
    double low = HUGE_VAL;
    double high = -HUGE_VAL;
    double deviation = 0;
    for (const auto& pair : pairs_) {
        const auto total = static_cast<double>(pair.total());
        totals_.push_back(total);
        // A total of 0 or less has no logarithm; the infinity stands for it and XOfLog puts it at
        // the left edge.
        logTotals_.push_back(total > 0 ? std::log10(total) : -HUGE_VAL);
        points.push_back({total, pair.deviation});
        if (total > 0) {
            low = std::min(low, total);
            high = std::max(high, total);
        }
        deviation = std::max(deviation, std::fabs(static_cast<double>(pair.deviation)));
    }
    front_ = Front::Indices(points);
    onFront_.assign(pairs_.size(), false);
    for (const std::size_t i : front_) onFront_[i] = true;
    // Without a positive total low stays above high, and logMin_ and logMax_ keep their initial
    // values.
    if (low <= high) {
        // The margin is 4% of a span of at least one decade: 1k to 100k gives 2.92 to 5.08, and a
        // single total of 1k gives 2.96 to 3.04, so the range XOfLog divides by is not zero even
        // then.
        const double span = std::max(std::log10(high) - std::log10(low), 1.0);
        logMin_ = std::log10(low) - span * 0.04;
        logMax_ = std::log10(high) + span * 0.04;
    }
    // The accepted error takes part, so the dashed lines stay inside the area even when all
    // deviations are smaller.
    const double limit = std::max(deviation, std::fabs(static_cast<double>(inputs_.MaxErr)));
    // An error of 5 mV gives a limit of 5.5 mV. The fallback keeps yLimit_ finite and above 0, as
    // Layout::Y divides by it and DeviationTicks takes its logarithm.
    yLimit_ = std::isfinite(limit) && limit > 0 ? limit * 1.1 : 1e-3;
}

QString Data::Title() const {
    const char* name = "Umiddle";
    float target = inputs_.Um;
    if (variable_ == Divider::Variable::Top) {
        name = "Utop";
        target = inputs_.Uh;
    } else if (variable_ == Divider::Variable::Bottom) {
        name = "Ubottom";
        target = inputs_.Ul;
    }
    const QString series = inputs_.Reihe < ESeries::kAll.size()
                               ? QString::fromLatin1(ESeries::InfoOf(ESeries::IdOfReihe(inputs_.Reihe)).name)
                               : QString();
    // The first arg call fills %1 to %4 together; the two after it each fill the lowest number
    // left, %5 and then %6.
    return QStringLiteral("%1 %2, %3, error %4, %5 %6 listed")
        .arg(QLatin1String(name), WithUnit(target, "V", separator_), series,
             WithUnit(inputs_.MaxErr, "V", separator_))
        .arg(pairs_.size())
        .arg(pairs_.size() == 1 ? QStringLiteral("pair") : QStringLiteral("pairs"));
}

// Three lines: the caption, the pair's result line, and its current and powers, which come from
// MakeFigures as the CSV rows do. i is not checked and has to be below Size().
QString Data::Describe(std::size_t i) const {
    std::string line;
    Divider::AppendResultLine(line, pairs_[i], separator_);
    const Results::Figures figures = Results::MakeFigures(inputs_, variable_, pairs_[i], circuit_);
    return QString::fromLatin1(Divider::HeaderCaption(variable_)) + QLatin1Char('\n') +
           QString::fromLatin1(line.c_str()) + QLatin1Char('\n') +
           QStringLiteral("current %1, upper power %2, lower power %3")
               .arg(WithUnit(figures.currentA, "A", separator_),
                    WithUnit(figures.upperPowerW, "W", separator_),
                    WithUnit(figures.lowerPowerW, "W", separator_));
}

// Sets the margins around the plot area from the font's metrics. Drawing and Index both place
// pairs through a Layout, so a hit matches the picture only when both were given the same size.
Layout::Layout(const Data& data, QSize size)
    : size_(size), logMin_(data.LogMin()), logMax_(data.LogMax()), yLimit_(data.YLimit()) {
    const QFontMetricsF metrics(PlotFont());
    const double line = metrics.height();
    const double left = line + 10 + metrics.horizontalAdvance(QStringLiteral("-500.5 mV"));
    legend_ = QRectF(0, 2 + line * 1.5, size.width(), line);  // under the title
    const double top = legend_.bottom() + line / 2 + 4;
    // Two lines below the area: the tick labels start 5 under it and the axis title one line
    // further down.
    const double bottom = line * 2 + 12;
    const double right = 16;
    // The minimum of 10 keeps width and height above 0 in a very small window.
    area_ = QRectF(left, top, std::max(10.0, size.width() - left - right),
                   std::max(10.0, size.height() - top - bottom));
}

double Layout::X(double total) const { return XOfLog(total > 0 ? std::log10(total) : -HUGE_VAL); }

// A linear step on the logarithm: with a range of 2.92 to 5.08, a total of 10k has 4 and lands at
// 1.08 / 2.16 = 0.5, the middle. An infinite logarithm, from a total of 0 or less, goes to the
// left edge.
double Layout::XOfLog(double logTotal) const {
    const double at = std::isfinite(logTotal) ? (logTotal - logMin_) / (logMax_ - logMin_) : 0;
    return area_.left() + at * area_.width();
}

// Screen coordinates grow downward, hence the minus: a deviation of yLimit_ lies on the top edge,
// 0 in the middle and -yLimit_ on the bottom edge.
double Layout::Y(double deviation) const {
    return area_.center().y() - deviation / yLimit_ * area_.height() / 2;
}

namespace {

// The plot's colours from the palette.
struct Colours {
    explicit Colours(const QPalette& palette)
        : base(palette.color(QPalette::Base)),
          text(palette.color(QPalette::Text)),
          grid(Mix(base, text, 0.15)),
          mark(Readable(palette.color(QPalette::Highlight), base, kMarkAlpha / 255.0)),
          front(Readable(palette.color(QPalette::LinkVisited), base, 1)) {}
    // Members are initialised in this order, so base and text have to stay ahead of the three
    // colours made from them.
    QColor base, text, grid, mark, front;
};

void DrawTitle(QPainter& painter, const Data& data, const Layout& layout, const Colours& c) {
    const QFontMetricsF metrics(PlotFont());
    painter.setFont(PlotFont(true));
    painter.setPen(c.text);
    painter.drawText(QRectF(0, 2, layout.Size().width(), metrics.height() * 1.5), Qt::AlignCenter,
                     data.Title());
    // Leaves the plain font set; DrawLegend, DrawAxes and DrawErrorLabel measure with it and set
    // none themselves.
    painter.setFont(PlotFont());
}

// Grid lines, ticks and their labels, the frame and the axis titles.
void DrawAxes(QPainter& painter, const Data& data, const Layout& layout, const Colours& c) {
    const QRectF area = layout.Area();
    const QFontMetricsF metrics(PlotFont());
    // Without antialiasing and at rounded positions the one-pixel lines stay sharp; Draw turns it
    // on again before the marks.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const double total : TotalTicks(data.LogMin(), data.LogMax())) {
        const double x = std::round(layout.X(total));
        painter.setPen(c.grid);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(c.text);
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 4));
        painter.drawText(QRectF(x - 40, area.bottom() + 5, 80, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, Ohms(total, data.Separator()));
    }
    for (const double deviation : DeviationTicks(data.YLimit())) {
        const double y = std::round(layout.Y(deviation));
        painter.setPen(deviation == 0 ? Mix(c.base, c.text, 0.4) : c.grid);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(c.text);
        painter.drawLine(QPointF(area.left() - 4, y), QPointF(area.left(), y));
        painter.drawText(QRectF(0, y - metrics.height() / 2, area.left() - 6, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, WithUnit(deviation, "V", data.Separator()));
    }
    painter.setPen(c.text);
    painter.drawRect(area);
    painter.drawText(
        QRectF(area.left(), area.bottom() + 6 + metrics.height(), area.width(), metrics.height()),
        Qt::AlignCenter, QStringLiteral("total resistance Ru + Rl (Ohm)"));
    painter.save();
    // After the turn by -90 degrees x runs up the screen, so the title's box is as wide as the
    // area is high and centred on the origin.
    painter.translate(2, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, 0, area.height(), metrics.height()), Qt::AlignCenter,
                     QStringLiteral("deviation (V)"));
    painter.restore();
}

// The accepted error: two dashed lines.
void DrawErrorBand(QPainter& painter, const Data& data, const Layout& layout, const Colours& c) {
    const QRectF area = layout.Area();
    painter.setPen(QPen(c.text, 1, Qt::DashLine));
    for (const double sign : {1.0, -1.0}) {
        const double y = std::round(layout.Y(sign * data.MaxErr()));
        painter.drawLine(QPointF(area.left() + 1, y), QPointF(area.right() - 1, y));
    }
}

// The error's label on a plate, over the marks: under the upper dashed line or over the lower one,
// at the area's right or left end, where it covers the fewest marks (a front one counting as more
// than all others); inside the frame with room for a wider font.
void DrawErrorLabel(QPainter& painter, const Data& data, const Layout& layout, const Colours& c,
                    Counts* counts) {
    const QRectF area = layout.Area();
    const QFontMetricsF metrics(PlotFont());
    const QString text = WithUnit(data.MaxErr(), "V", data.Separator()) + QStringLiteral(" error");
    const double width = metrics.horizontalAdvance(text) * kWiderFont + 6;
    const double height = metrics.height() + 2;
    const double upper = std::clamp(layout.Y(data.MaxErr()) + 3, area.top() + 2, area.bottom() - height - 2);
    const double lower =
        std::clamp(layout.Y(-data.MaxErr()) - 3 - height, area.top() + 2, area.bottom() - height - 2);
    const double right = std::max(area.left() + 4, area.right() - 4 - width);
    // Ties go to the earliest place in this list, so with nothing covered anywhere the label sits
    // at the right under the upper line.
    const std::array<QRectF, 4> places{
        QRectF(right, upper, width, height), QRectF(area.left() + 4, upper, width, height),
        QRectF(right, lower, width, height), QRectF(area.left() + 4, lower, width, height)};
    std::array<std::size_t, 4> covered{};
    // One more than the number of pairs, so a single front mark outweighs all plain marks
    // together.
    const std::size_t front = data.Size() + 1;
    const auto count = [&](std::size_t i) {
        const QPointF at = layout.At(data, i);
        const double reach = data.OnFront(i) ? kFrontRadius : kMarkRadius;
        for (std::size_t k = 0; k < places.size(); ++k)
            if (places[k].adjusted(-reach, -reach, reach, reach).contains(at))
                covered[k] += data.OnFront(i) ? front : 1;
    };
    // The cells leave the front out, so its marks are added one by one; summing cells spares a
    // pass over all pairs.
    if (counts != nullptr) {  // the raster's cells, and the front's marks
        for (std::size_t k = 0; k < places.size(); ++k) covered[k] = counts->In(places[k], area.topLeft());
        for (const std::size_t i : data.FrontIndices()) count(i);
    } else {
        for (std::size_t i = 0; i < data.Size(); ++i) count(i);
    }
    const QRectF place =
        places[static_cast<std::size_t>(std::min_element(covered.begin(), covered.end()) - covered.begin())];
    QColor plate = c.base;
    plate.setAlpha(225);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawRect(place);
    painter.setPen(c.text);
    painter.drawText(place.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// What the dots, the diamonds on their step line and the dashed lines are, in a row under the
// title, with room for a wider font between the entries; the front's entry a word on a narrow plot.
void DrawLegend(QPainter& painter, const Layout& layout, const Colours& c) {
    // The brushes set for the samples must not reach DrawAxes, whose drawRect would fill the frame
    // with them.
    painter.save();
    const QFontMetricsF metrics(PlotFont());
    const QRectF row = layout.Legend();
    constexpr double kSample = 22;
    constexpr double kGap = 14;
    std::array<QString, 3> texts{QStringLiteral("pair"), QStringLiteral("front: least error for its total"),
                                 QStringLiteral("accepted error")};
    std::array<double, 3> widths{};
    double total = 0;
    const auto measure = [&] {
        // Each entry adds a gap after itself; starting at minus one gap takes off the one after
        // the last.
        total = -kGap;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            widths[k] = metrics.horizontalAdvance(texts[k]) * 1.15;  // room for a wider font
            total += kSample + 4 + widths[k] + kGap;
        }
    };
    measure();
    if (total > row.width() - 8) {  // a narrow plot
        texts[1] = QStringLiteral("front");
        measure();
    }
    // Centres the row, but starts no further left than 4 when even the short texts are too wide.
    double x = std::max(4.0, (row.width() - total) / 2);
    const double y = std::round(row.center().y());
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const QPointF middle(x + kSample / 2, y);
        if (k == 0) {
            QColor mark = c.mark;
            mark.setAlpha(kMarkAlpha);
            painter.setPen(Qt::NoPen);
            painter.setBrush(mark);
            painter.drawEllipse(middle, kMarkRadius, kMarkRadius);
        } else if (k == 1) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(c.front, 1.5));
            painter.drawPolyline(QPolygonF(
                {{x, y - 4}, {middle.x(), y - 4}, middle, {middle.x(), y + 4}, {x + kSample, y + 4}}));
            painter.setPen(QPen(c.text, 1));
            painter.setBrush(c.front);
            painter.drawPolygon(Diamond(middle, kFrontRadius - 1));
        } else {
            painter.setPen(QPen(c.text, 1, Qt::DashLine));
            painter.drawLine(QPointF(x, y), QPointF(x + kSample, y));
        }
        painter.setPen(c.text);
        painter.drawText(QRectF(x + kSample + 4, row.top(), widths[k], row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, texts[k]);
        x += kSample + 4 + widths[k] + kGap;
    }
    painter.restore();
}

// The pairs off the front: the density raster of counts when there are any, or one mark each (a
// stamped picture on raster devices, circles elsewhere, as in SVG).
void DrawMarks(QPainter& painter, const Data& data, const Layout& layout, QColor mark, Counts* counts) {
    if (counts != nullptr) {
        painter.drawImage(layout.Area().topLeft(), Density(*counts, mark));
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    mark.setAlpha(kMarkAlpha);
    // The sprite is placed by device pixels, which works only while logical coordinates times
    // ratio are device pixels, so a transformed painter takes the other branch. SVG output goes
    // there too and gets real circles.
    if (painter.paintEngine()->type() == QPaintEngine::Raster && painter.transform().isIdentity()) {
        const QImage sprite = MarkSprite(mark, ratio);
        const int half = sprite.width() / 2;
        // Puts the sprite's middle pixel on the nearest device pixel: at ratio 2 with half 5, 10.3
        // gives 21 - 5 = 16, so the corner is at 8.
        const auto corner = [&](double v) {
            return static_cast<double>(std::lround(v * ratio) - half) / ratio;
        };
        for (std::size_t i = 0; i < data.Size(); ++i) {
            if (data.OnFront(i)) continue;
            const QPointF at = layout.At(data, i);
            painter.drawImage(QPointF(corner(at.x()), corner(at.y())), sprite);
        }
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark);
        for (std::size_t i = 0; i < data.Size(); ++i)
            if (!data.OnFront(i)) painter.drawEllipse(layout.At(data, i), kMarkRadius, kMarkRadius);
    }
}

// The front: a step line through its pairs, each a diamond.
void DrawFront(QPainter& painter, const Data& data, const Layout& layout, const Colours& c) {
    const std::vector<std::size_t>& indices = data.FrontIndices();
    if (indices.empty()) return;
    QPolygonF steps;
    for (const std::size_t i : indices) {
        const QPointF at = layout.At(data, i);
        // Goes across at the last pair's deviation, then up or down to the next: from (10, 50) to
        // (30, 40) by way of (30, 50).
        if (!steps.isEmpty()) steps << QPointF(at.x(), steps.back().y());
        steps << at;
    }
    steps << QPointF(layout.Area().right(), steps.back().y());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(c.front, 1.5));
    painter.drawPolyline(steps);
    painter.setPen(QPen(c.text, 1));
    painter.setBrush(c.front);
    for (const std::size_t i : indices) painter.drawPolygon(Diamond(layout.At(data, i), kFrontRadius));
}

}  // namespace

// Paints back to front: ground, title, legend, axes and error lines, then inside the clip the
// marks, front, label and ring, so that later layers cover earlier ones. The painter's state is
// restored at the end.
void Draw(QPainter& painter, const Data& data, const Layout& layout, const QPalette& palette,
          std::optional<std::size_t> marked) {
    const Colours c(palette);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRect(QPoint(), layout.Size()), c.base);
    DrawTitle(painter, data, layout, c);
    DrawLegend(painter, layout, c);
    DrawAxes(painter, data, layout, c);
    DrawErrorBand(painter, data, layout, c);
    // Marks near the edge are cut one unit inside the frame, which keeps the frame and the tick
    // labels clear.
    painter.setClipRect(layout.Area().adjusted(1, 1, -1, -1));
    painter.setRenderHint(QPainter::Antialiasing, true);
    std::optional<Counts> counts;
    if (data.Raster()) counts = CountMarks(data, layout, painter.device()->devicePixelRatioF());
    Counts* raster = counts ? &*counts : nullptr;
    DrawMarks(painter, data, layout, c.mark, raster);
    DrawFront(painter, data, layout, c);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawErrorLabel(painter, data, layout, c, raster);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (marked) DrawRing(painter, data, layout, palette, *marked);
    painter.restore();
}

void DrawNotice(QPainter& painter, const Layout& layout, const QPalette& palette, const QString& text) {
    const QRectF area = layout.Area();
    const QFontMetricsF metrics(PlotFont(true));
    const double width = std::min(area.width() - 8, metrics.horizontalAdvance(text) + 12);
    const QRectF plate(std::round(area.center().x() - width / 2), area.top() + 4, std::round(width),
                       std::round(metrics.height() + 4));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(palette.color(QPalette::Text));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRect(plate);
    painter.setFont(PlotFont(true));
    painter.drawText(plate, Qt::AlignCenter | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, plate.width() - 8));
    painter.restore();
}

// Saves and restores the painter's state, so it works inside Draw as well as over a finished
// picture with the same layout. i has to be below Size().
void DrawRing(QPainter& painter, const Data& data, const Layout& layout, const QPalette& palette,
              std::size_t i) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.color(QPalette::Text), 2));
    painter.drawEllipse(layout.At(data, i), kRingRadius, kRingRadius);
    painter.restore();
}

QImage Picture(const Data& data, QSize size, const QPalette& palette) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    Draw(painter, data, Layout(data, size), palette);
    return image;
}

QByteArray Svg(const Data& data, QSize size, const QPalette& palette) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(), size));
    generator.setResolution(96);
    generator.setTitle(data.Title());
    {
        // The painter has to end before the buffer is read, as the generator finishes the document
        // only then.
        QPainter painter(&generator);
        Draw(painter, data, Layout(data, size), palette);
    }
    return buffer.data();
}

// Sorts the pairs off the front into square cells of side kCell by counting: start_[c] to start_[c
// + 1] is cell c's range in order_, which holds pair indices. Hit then looks only at the cells
// near a position. The positions are those of layout, so another size needs a new Index.
Index::Index(const Data& data, const Layout& layout) : data_(data), area_(layout.Area()) {
    columns_ = static_cast<int>(std::ceil(area_.width() / kCell)) + 1;
    rows_ = static_cast<int>(std::ceil(area_.height() / kCell)) + 1;
    const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    x_.resize(data.Size());
    y_.resize(data.Size());
    std::vector<std::uint32_t> cellOf(data.Size());
    start_.assign(cells + 1, 0);
    for (std::size_t i = 0; i < data.Size(); ++i) {
        const QPointF at = layout.At(data, i);
        x_[i] = static_cast<float>(at.x());
        y_[i] = static_cast<float>(at.y());
        const int column = std::clamp(static_cast<int>((at.x() - area_.left()) / kCell), 0, columns_ - 1);
        const int row = std::clamp(static_cast<int>((at.y() - area_.top()) / kCell), 0, rows_ - 1);
        cellOf[i] = static_cast<std::uint32_t>(row * columns_ + column);
        // Each count goes one place up, so that the running sum below leaves start_[c] at the
        // first entry of cell c: counts of 2, 0 and 3 give 0, 2, 2, 5.
        if (!data.OnFront(i)) ++start_[cellOf[i] + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    order_.resize(start_[cells]);
    std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < data.Size(); ++i)
        if (!data.OnFront(i)) order_[next[cellOf[i]]++] = i;
    // Kept in the order of FrontIndices(), as Hit uses the position in one as an index into the
    // other.
    for (const std::size_t i : data.FrontIndices()) front_.emplace_back(x_[i], y_[i]);
}

// A front mark within kFrontReach wins even when a plain one is nearer; the grid is searched only
// when there is none. Returns nothing when no mark is within its reach.
std::optional<std::size_t> Index::Hit(QPointF pos) const {
    std::optional<std::size_t> best;
    double nearest = kFrontReach * kFrontReach;
    const std::vector<std::size_t>& indices = data_.FrontIndices();
    for (std::size_t k = 0; k < front_.size(); ++k) {
        const QPointF d = front_[k] - pos;
        const double distance = QPointF::dotProduct(d, d);
        // Squared distances spare the square root. Equal counts as nearer, so the reach itself is
        // included and among marks at one spot the last one wins.
        if (distance <= nearest) {
            nearest = distance;
            best = indices[k];
        }
    }
    if (best) return best;
    nearest = kReach * kReach;
    // The cells within reach, as a range of columns or rows; empty when pos is that far outside.
    const auto span = [](double from, double to, double origin, int count) {
        const auto cell = [&](double v) {
            // Clamped while still a double, as a far-off position could overflow the int. The
            // bounds -1 and count are one past either end: a span wholly to the left gives 0 to
            // -1, and one wholly to the right count to count - 1, both empty for the loops.
            return std::clamp(std::floor((v - origin) / kCell), -1.0, double(count));
        };
        return std::pair<int, int>(std::max(0, static_cast<int>(cell(from))),
                                   std::min(count - 1, static_cast<int>(cell(to))));
    };
    const auto [c0, c1] = span(pos.x() - kReach, pos.x() + kReach, area_.left(), columns_);
    const auto [r0, r1] = span(pos.y() - kReach, pos.y() + kReach, area_.top(), rows_);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                                     static_cast<std::size_t>(c);
            for (std::size_t k = start_[cell]; k < start_[cell + 1]; ++k) {
                const std::size_t i = order_[k];
                const double dx = x_[i] - pos.x();
                const double dy = y_[i] - pos.y();
                const double distance = dx * dx + dy * dy;
                if (distance <= nearest) {
                    nearest = distance;
                    best = i;
                }
            }
        }
    }
    return best;
}

}  // namespace PairPlot
