// SPDX-License-Identifier: MIT
#include "TrackBar.h"

void TTrackBar::mousePressEvent(QMouseEvent* event) {
    // QSlider takes its first step before it arms the repeat, so an error report that stopped
    // every repeat during the step comes too early for this one.
    const std::uint64_t stops = Repeats::Stops();
    QSlider::mousePressEvent(event);
    if (Repeats::Stops() != stops) StopRepeat();
}
