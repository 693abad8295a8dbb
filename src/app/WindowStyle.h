// SPDX-License-Identifier: MIT
// The window's style and fonts: the platform's own style, with tool tips that wake after 500 ms.
#pragma once

#include <QFont>
#include <QProxyStyle>

class TWindowStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

namespace WindowStyle {

QFont WindowFont();  // the controls' 8 pt sans serif
QFont FixedFont();   // the header's and memo's 8 pt fixed pitch

}  // namespace WindowStyle
