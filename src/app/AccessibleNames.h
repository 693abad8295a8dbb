// SPDX-License-Identifier: MIT
// What a screen reader calls the window's controls.
#pragma once

class QWidget;

namespace AccessibleNames {

// Names every control below window that the table lists, found by its object name. The
// schematic is not in it: its name is its hint, which the window holds.
void Apply(QWidget* window);

}  // namespace AccessibleNames
