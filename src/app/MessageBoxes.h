// SPDX-License-Identifier: MIT
// The window's error report, its one confirmation dialog and its information box.
//
// Every handler that Qt enters runs inside Guarded(): an exception ends the
// handler and is shown in one modal error box; the program then goes on.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace MessageBoxes {

// Shows the boxes. Tests install a recording one so that nothing blocks.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void ShowError(const QString& text) = 0;                        // error icon, OK, "Vardin"
    virtual void Confirm(const QString& caption, const QString& text) = 0;  // question icon, OK
    virtual void Inform(const QString& text) = 0;  // information icon, OK, "Vardin"; selectable text
};

Presenter& Current();
// Replaces the presenter (nullptr restores the real one); returns the previous one.
Presenter* Install(Presenter* presenter);

// The boxes sit over the active window, or over this one (the main window) while none is
// active, as right after a file dialog has closed.
void SetOwner(QWidget* window);
// The window the next box sits over: the window of the handler running (see Guarded below)
// while it is shown, else the active window, else the one given to SetOwner.
QWidget* Owner();

// The message as the box shows it: a full stop added when the last character sorts after '.'.
QString ErrorText(const std::string& message);

void ShowError(const std::string& message);

// The one error guard every handler is entered through. Runs f; on an exception every repeat
// is stopped (Repeats::StopAll) and the error is reported. Returns false on error.
bool Guarded(const std::function<void()>& f);
// The same for a handler of window (a window of its own beside the main one): its box sits over
// window whichever window is active when it shows, as right after a file dialog has closed.
bool Guarded(QWidget* window, const std::function<void()>& f);

}  // namespace MessageBoxes
