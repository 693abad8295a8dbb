// SPDX-License-Identifier: MIT
#include "WindowStyle.h"

#include <QPainter>
#include <QSlider>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace {

// Draws a slider's tick marks in a colour mixed from the palette and sets up the window's two
// fonts. drawComplexControl hands the groove and handle to the base style with the ticks switched
// off, then paints the ticks itself with the pen from TickColor. TickColor mixes each channel
// through Mix, which decodes to linear light, blends and encodes again. Controls other than a
// slider with ticks, and a slider with keyboard focus, go to the base style untouched.
constexpr double kTickWeight = 0.528;  // of the window text

// Decodes an sRGB channel of 0 to 255 to linear light from 0 to 1; near black the curve is a
// straight line, so the power is used only above it.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The inverse of Linear, rounded to the nearest step; the clamp keeps a rounding error at either
// end inside what QColor accepts.
int Encoded(double linear) {
    const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::lround(c * 255.0)), 0, 255);
}

// Weight 0 gives from and 1 gives to. From 239 to 0 at 0.528, the linear value 0.863 falls to
// 0.407, which encodes to 171; blending the encoded numbers directly would give about 113, much
// darker.
int Mix(int from, int to, double weight) {
    const double a = Linear(from);
    return Encoded(a + (Linear(to) - a) * weight);
}

}  // namespace

int TWindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return 500;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QColor TWindowStyle::TickColor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    return QColor(Mix(window.red(), text.red(), kTickWeight), Mix(window.green(), text.green(), kTickWeight),
                  Mix(window.blue(), text.blue(), kTickWeight));
}

void TWindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // With the keyboard focus the style's own ticks stay: they are its focus cue.
    const bool keyboardFocus =
        (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    if (control != CC_Slider || slider == nullptr || !(slider->subControls & SC_SliderTickmarks) ||
        slider->tickPosition == QSlider::NoTicks || keyboardFocus) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The option is const and belongs to the caller, so the tick flag is cleared in a copy.
    QStyleOptionSlider rest(*slider);
    rest.subControls &= ~SC_SliderTickmarks;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);

    // A tick at every interval, across the side strips beside the groove; the end ticks are a
    // pixel longer.
    const QRect& r = slider->rect;
    const bool horizontal = slider->orientation == Qt::Horizontal;
    const int tickSize = proxy()->pixelMetric(PM_SliderTickmarkOffset, slider, widget);
    const int length = proxy()->pixelMetric(PM_SliderLength, slider, widget);
    // The handle's travel: its near edge moves over the rectangle less its own length.
    const int span = (horizontal ? r.width() : r.height()) - length;
    int interval = slider->tickInterval;
    if (interval <= 0) {
        interval = slider->singleStep;
        // With no interval set, a single step is used unless it moves the handle by less than 3
        // pixels, where ticks would run together; then the page step is used.
        if (sliderPositionFromValue(slider->minimum, slider->maximum, interval, span) -
                sliderPositionFromValue(slider->minimum, slider->maximum, 0, span) <
            3)
            interval = slider->pageStep;
    }
    // A step of 0 would keep the loop below from ever advancing.
    if (interval <= 0) interval = 1;
    const bool before = slider->tickPosition & QSlider::TicksAbove;  // above or left
    const bool after = slider->tickPosition & QSlider::TicksBelow;   // below or right

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(TickColor(slider->palette));
    // Counted in long long because maximum + 1 can overflow an int. Going one past the maximum
    // gives a range such as 0 to 99 in tens its end tick: v = 100 is clamped to 99. With an
    // interval of 1 the maximum already has its tick, so the extra pass is left out.
    for (long long v = slider->minimum; v <= static_cast<long long>(slider->maximum) + 1; v += interval) {
        if (v == static_cast<long long>(slider->maximum) + 1 && interval == 1) break;
        const int value = static_cast<int>(std::min<long long>(v, slider->maximum));
        // The middle of the handle at this value. In a 200 pixel wide slider with a 10 pixel
        // handle, 50 of 0 to 100 lies at 95 + 5 = 100 from the left.
        const int pos =
            (horizontal ? r.left() : r.top()) +
            sliderPositionFromValue(slider->minimum, slider->maximum, value, span, slider->upsideDown) +
            length / 2;
        const int extra = value == slider->minimum || value == slider->maximum ? 1 : 2;
        if (horizontal) {
            if (before) painter->drawLine(pos, r.top() + extra, pos, r.top() + tickSize);
            if (after) painter->drawLine(pos, r.bottom() - tickSize, pos, r.bottom() - extra);
        } else {
            if (before) painter->drawLine(r.left() + extra, pos, r.left() + tickSize, pos);
            if (after) painter->drawLine(r.right() - tickSize, pos, r.right() - extra, pos);
        }
    }
    painter->restore();
}

namespace WindowStyle {

QFont WindowFont() {
    QFont font;
    // Tried in this order; the style hint guides the choice when none of them is installed.
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

QFont FixedFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(8);
    return font;
}

}  // namespace WindowStyle
