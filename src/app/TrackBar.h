// SPDX-License-Identifier: MIT
// The Tune page's track bar.
#pragma once

#include <QSlider>

class TTrackBar : public QSlider {
    Q_OBJECT
public:
    using QSlider::QSlider;

    // Ends the paging that a held press in the groove repeats.
    void StopRepeat() { setRepeatAction(SliderNoAction); }

protected:
    // A press in the groove steps once and then repeats while held; when the step's handler
    // fails, the repeat does not start.
    void mousePressEvent(QMouseEvent* event) override;
};
