// SPDX-License-Identifier: MIT
// What the window takes from the application: its style, and the decimal separator of the locale.
#pragma once

namespace AppSetup {

// Installs the style where the application has another one. Every window calls it; without a
// QApplication it does nothing.
void Ensure();

// The locale's decimal point where it is one ASCII character, '.' otherwise.
char LocaleSeparator();

}  // namespace AppSetup
