// SPDX-License-Identifier: MIT
// The Tune page's track bar.
#pragma once

#include <QSlider>
#include <algorithm>

#include "Repeats.h"

class TTrackBar : public QSlider, public Repeats::Repeater {
    Q_OBJECT
public:
    using QSlider::QSlider;

    // Ends the paging that a held press in the groove repeats.
    void StopRepeat() override { setRepeatAction(SliderNoAction); }

    // Ticks one per position up to 48 positions, beyond that one every 2 (E96) or 4 (E192), so
    // that they stay apart on the bar's fixed height.
    static int TickInterval(int maximum) { return std::max(1, maximum / 48); }

protected:
    // A press in the groove steps once and then repeats while held; when the step's handler
    // fails, the repeat does not start.
    void mousePressEvent(QMouseEvent* event) override;
};
