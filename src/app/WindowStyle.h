// SPDX-License-Identifier: MIT
// The window's style: the platform's own, with tool tips that wake after 500 ms and the track
// bar's tick marks drawn in a colour taken from the palette.
#pragma once

#include <QColor>
#include <QFont>
#include <QProxyStyle>

class TWindowStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

    // Between the window colour and the window text, in linear light, at the weight that gives
    // the platform style's own grey (#ababab) on the standard palette, so ticks follow a dark palette.
    static QColor TickColor(const QPalette& palette);
};

namespace WindowStyle {

QFont WindowFont();  // the controls' 8 pt sans serif
QFont FixedFont();   // the header's and memo's 8 pt fixed pitch

}  // namespace WindowStyle
