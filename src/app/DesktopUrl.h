// SPDX-License-Identifier: MIT
// Hands a URL to the desktop's browser or mail client and reports a refusal.
#pragma once

#include <QUrl>
#include <functional>

class QObject;

namespace DesktopUrl {

// Opens url through QDesktopServices; refused runs where the desktop has no program for it.
// On X11 and Wayland outside a sandbox, where Qt only starts xdg-open and cannot tell whether it
// found a program, xdg-open runs here instead and a failed start or a non-zero exit ("no method
// available") counts as refused; refused then runs later from the event loop, while context lives.
void Open(const QUrl& url, QObject* context, std::function<void()> refused);

}  // namespace DesktopUrl
