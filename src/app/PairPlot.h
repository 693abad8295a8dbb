// SPDX-License-Identifier: MIT
// The picture of a search: one mark per listed pair at its total resistance (log axis) and its
// deviation (linear, symmetric about 0), the accepted error as two dashed lines, and the front
// (Front.h) as larger diamonds joined by a step line, with a legend of the three below the title.
// One drawing for the screen (at its device pixel ratio) and for files.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "Divider.h"

class QPainter;
class QPalette;

namespace PairPlot {

// Above this many pairs the marks off the front become a per-pixel density raster.
inline constexpr std::size_t kRasterThreshold = 100000;

// A search's inputs and its listed pairs in the memo's order, with the front; its texts take the
// memo's decimal separator.
class Data {
public:
    Data(const Divider::WorkingValues& inputs, Divider::Variable variable,
         std::vector<Divider::PairValues> pairs, char separator = '.', const Divider::Circuit& circuit = {});

    std::size_t Size() const { return pairs_.size(); }
    const Divider::PairValues& Pair(std::size_t i) const { return pairs_[i]; }
    double Total(std::size_t i) const { return totals_[i]; }
    double LogTotal(std::size_t i) const { return logTotals_[i]; }  // log10, -inf for none above 0
    // Indices of the front's pairs by rising total.
    const std::vector<std::size_t>& FrontIndices() const { return front_; }
    bool OnFront(std::size_t i) const { return onFront_[i]; }
    bool Raster() const { return pairs_.size() > kRasterThreshold; }
    float MaxErr() const { return inputs_.MaxErr; }
    char Separator() const { return separator_; }

    // "Umiddle 1.275 V, E24, error 10 mV, 28224 pairs listed"
    QString Title() const;
    // The memo's column header and the pair's memo line, then its current and the two powers.
    QString Describe(std::size_t i) const;

    // The axes' ranges: log10 of the totals, and the deviation's magnitude.
    double LogMin() const { return logMin_; }
    double LogMax() const { return logMax_; }
    double YLimit() const { return yLimit_; }

private:
    Divider::WorkingValues inputs_;
    Divider::Variable variable_;
    std::vector<Divider::PairValues> pairs_;
    char separator_;
    Divider::Circuit circuit_;  // the search's, for a pair's current and powers
    std::vector<double> totals_;
    std::vector<double> logTotals_;
    std::vector<std::size_t> front_;
    std::vector<bool> onFront_;
    double logMin_ = 0;
    double logMax_ = 1;
    double yLimit_ = 1;
};

// Where the plot's parts go at a size.
class Layout {
public:
    Layout(const Data& data, QSize size);
    QSize Size() const { return size_; }
    QRectF Area() const { return area_; }      // inside the axes
    QRectF Legend() const { return legend_; }  // the row between the title and the area
    double X(double total) const;
    double XOfLog(double logTotal) const;
    double Y(double deviation) const;
    QPointF At(const Data& data, std::size_t i) const {
        return {XOfLog(data.LogTotal(i)), Y(data.Pair(i).deviation)};
    }

private:
    QSize size_;
    QRectF area_;
    QRectF legend_;
    double logMin_;
    double logMax_;
    double yLimit_;
};

// Draws the plot filling layout.Size() on painter in the palette's colours, marks and front at a
// contrast of 3:1 at least against the ground (the palette's own colours where they have it);
// marked, a front pair, gets a ring. On a raster device of a device pixel ratio above 1 the marks
// are drawn at its pixels.
void Draw(QPainter& painter, const Data& data, const Layout& layout, const QPalette& palette,
          std::optional<std::size_t> marked = std::nullopt);

// The ring around a picked front pair's mark.
void DrawRing(QPainter& painter, const Data& data, const Layout& layout, const QPalette& palette,
              std::size_t i);

// A line of text on a plate at the top of the area, over what is drawn there.
void DrawNotice(QPainter& painter, const Layout& layout, const QPalette& palette, const QString& text);

// The plot as a picture of that size.
QImage Picture(const Data& data, QSize size, const QPalette& palette);

// The plot as SVG: the marks as shapes, the raster (when there is one) as an image.
QByteArray Svg(const Data& data, QSize size, const QPalette& palette);

// The pairs' marks by place, for finding the one under the pointer.
class Index {
public:
    Index(const Data& data, const Layout& layout);
    // The pair whose mark is nearest to pos within reach, a front mark before any other.
    std::optional<std::size_t> Hit(QPointF pos) const;

    static constexpr double kReach = 4.5;       // around a plain mark's centre
    static constexpr double kFrontReach = 7.0;  // around a front mark's centre

private:
    static constexpr int kCell = 8;
    const Data& data_;
    QRectF area_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> x_;
    std::vector<float> y_;
    std::vector<std::size_t> start_;  // per cell, into order_; one more than cells
    std::vector<std::size_t> order_;  // pairs off the front, cell by cell
    std::vector<QPointF> front_;      // the front marks' centres, as data.FrontIndices()
};

}  // namespace PairPlot
