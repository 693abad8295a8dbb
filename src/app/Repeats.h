// SPDX-License-Identifier: MIT
// Input that goes on by itself while the user holds it: the track bar's paging while its
// groove is pressed, a held key's auto-repeat, a spinning wheel, the spin buttons' timer.
// An error ends every one of them before its box is shown, so that one action shows one box.
#pragma once

#include <cstdint>

namespace Repeats {

// A control whose input repeats while it is held; StopAll finds every one among the widgets.
class Repeater {
public:
    // Ends the repeat in progress, if any.
    virtual void StopRepeat() = 0;

protected:
    ~Repeater() = default;
};

// Starts noting the kind of the latest input (a key, the wheel, a mouse button), which StopAll
// needs; the window calls it once it exists.
void Watch();

// Ends every repeat in progress and drops the rest of the gesture that led to the error: key
// auto-repeats until a key is let go or pressed anew, wheel steps until the wheel rests.
void StopAll();

// How often StopAll has run: a control that starts its repeat after its handler has returned
// compares it around the handler to learn that the repeat must not start.
std::uint64_t Stops();

// The pause after which the next wheel step is a new gesture (ms), between the two steps'
// timestamps.
inline constexpr int kWheelRestMs = 300;

}  // namespace Repeats
