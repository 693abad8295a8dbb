// SPDX-License-Identifier: MIT
#include "ScreenFit.h"

#include <QWidget>
#include <algorithm>

namespace ScreenFit {

// Measures the frame around a window and works out where the framed window has to stand to lie on
// a given area.
QSize FrameExtra(const QWidget& window) {
    const QSize extra = window.frameGeometry().size() - window.geometry().size();
    const auto plausible = [](int value, int most) { return value >= 0 && value <= most ? value : 0; };
    return {plausible(extra.width(), kMaxFrameWidth), plausible(extra.height(), kMaxFrameHeight)};
}

QPoint Place(QPoint at, QSize outer, const QRect& area) {
    const auto fit = [](int from, int size, int start, int length) {
        // With start 0 and length 1000, a size of 300 at 900 goes to 700. The size check comes
        // first because clamp needs an upper bound no lower than its start.
        return size > length ? start : std::clamp(from, start, start + length - size);
    };
    return {fit(at.x(), outer.width(), area.left(), area.width()),
            fit(at.y(), outer.height(), area.top(), area.height())};
}

}  // namespace ScreenFit
