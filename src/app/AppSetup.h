// SPDX-License-Identifier: MIT
// The process-wide settings the window relies on: its style on the application and the decimal
// separator from the locale.
#pragma once

namespace AppSetup {

// Installs the style where the application has another one, and takes the separator once per
// application: as it starts, so that a program or test may set the separator for good
// afterwards. Every window calls it; without a QApplication it does nothing.
void Ensure();

// The locale's decimal point where it is one ASCII character, '.' otherwise.
char LocaleSeparator();

}  // namespace AppSetup
