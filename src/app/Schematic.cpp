// SPDX-License-Identifier: MIT
#include "Schematic.h"

#include <QPoint>
#include <cstdlib>
#include <initializer_list>

#include "WorkingValues.h"

namespace Schematic {

namespace {

// Pen strokes on the picture: a move, then lines that paint up to but not including their end.
class Canvas {
public:
    explicit Canvas(QImage& image) : image_(image) {}
    void Color(QRgb color) { color_ = color; }
    void MoveTo(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void LineTo(int x, int y) {
        int dx = std::abs(x - x_), dy = -std::abs(y - y_);
        const int sx = x_ < x ? 1 : -1, sy = y_ < y ? 1 : -1;
        int err = dx + dy;
        int px = x_, py = y_;
        while (px != x || py != y) {
            Plot(px, py);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                px += sx;
            }
            if (e2 <= dx) {
                err += dx;
                py += sy;
            }
        }
        x_ = x;
        y_ = y;
    }
    void Stroke(std::initializer_list<QPoint> points) {
        auto it = points.begin();
        MoveTo(it->x(), it->y());
        for (++it; it != points.end(); ++it) LineTo(it->x(), it->y());
    }
    void Box(int x1, int y1, int x2, int y2) { Stroke({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}); }

private:
    void Plot(int x, int y) {
        if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height()) image_.setPixel(x, y, color_);
    }
    QImage& image_;
    QRgb color_ = qRgb(0, 0, 0);
    int x_ = 0, y_ = 0;
};

// One resistor's place in its band: a single body, or two bodies side by side joined by bars
// 5 pixels outside the band.
void Resistor(Canvas& c, const Band& band, bool paralleled) {
    if (!paralleled) {
        c.Box(20, band.top, 30, band.bottom);
        return;
    }
    c.Stroke({{15, band.top}, {15, band.top - 5}, {35, band.top - 5}, {35, band.top}});
    c.Box(10, band.top, 20, band.bottom);
    c.Box(30, band.top, 40, band.bottom);
    c.Stroke({{15, band.bottom}, {15, band.bottom + 5}, {35, band.bottom + 5}, {35, band.bottom}});
}

}  // namespace

QImage Picture(std::uint8_t selection) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    Canvas c(picture);
    const bool upper = selection == Divider::Selection::Upper;
    const bool lower = selection == Divider::Selection::Lower;
    // A paralleled resistor's wires end at its bars.
    const int aboveUpper = upper ? kUpper.top - 5 : kUpper.top;
    const int belowUpper = upper ? kUpper.bottom + 5 : kUpper.bottom;
    const int aboveLower = lower ? kLower.top - 5 : kLower.top;
    const int belowLower = lower ? kLower.bottom + 5 : kLower.bottom;
    c.Stroke({{25, 5}, {25, aboveUpper}});
    Resistor(c, kUpper, upper);
    c.Stroke({{25, belowUpper}, {25, aboveLower}});
    Resistor(c, kLower, lower);
    c.Stroke({{25, belowLower}, {25, kHeight - 5}});
    return picture;
}

}  // namespace Schematic
