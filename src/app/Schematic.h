// SPDX-License-Identifier: MIT
// The divider's schematic: two resistors between the top and bottom rails, either of them
// with a second one in parallel.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

namespace Schematic {

inline constexpr int kWidth = 50;
inline constexpr int kHeight = 200;

// The vertical extent of a resistor's body; a press strictly inside it hits that resistor.
struct Band {
    int top;
    int bottom;
    constexpr bool Contains(int y) const { return top < y && y < bottom; }
};
inline constexpr Band kUpper{30, 70};
inline constexpr Band kLower{130, 170};

// The kWidth x kHeight picture for a Divider::Selection value (anything else draws the plain
// divider): black strokes on white.
QImage Picture(std::uint8_t selection);

// What a drawing replaces on the window's picture: all but the right column and the bottom row,
// which keep what they hold (the white of a new picture).
inline constexpr QRect kDrawn{0, 0, kWidth - 1, kHeight - 1};

}  // namespace Schematic
