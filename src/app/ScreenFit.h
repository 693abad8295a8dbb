// SPDX-License-Identifier: MIT
// A window wholly on its screen: the frame the window manager drew around it, and the place
// that puts that frame on the screen's available area (a large scale factor makes a screen
// small to the program).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ScreenFit {

// The largest frame (both borders, or title bar and bottom border) taken as the window manager's:
// with it every control of the main window still fits in the client area of a 430 x 400 window.
// What Qt measures beyond it is no frame (weston's X11 frames, which publish no extents, count
// their drop shadow) and is not subtracted.
inline constexpr int kMaxFrameWidth = 12;
inline constexpr int kMaxFrameHeight = 48;

// The frame's size beyond window's client area, across and down; 0 along a side where it is
// implausible, and for a window not yet framed.
QSize FrameExtra(const QWidget& window);

// Where a frame of size outer now at at goes to lie on area: moved just enough, and to the
// area's top or left edge along a side it cannot fit at all.
QPoint Place(QPoint at, QSize outer, const QRect& area);

}  // namespace ScreenFit
