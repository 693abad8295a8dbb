// SPDX-License-Identifier: MIT
#include "ErrorRecorder.h"

ErrorRecorder::ErrorRecorder() : previous_(MessageBoxes::Install(this)) {}

// Overlapping recorders must end in reverse order of creation, or this reinstalls one already
// destroyed.
ErrorRecorder::~ErrorRecorder() { MessageBoxes::Install(previous_); }

void ErrorRecorder::ShowError(const QString& text) {
    errors << text;
    // Without a hook, as after Clear(), the call is skipped, since an empty std::function throws
    // std::bad_function_call.
    if (onError) onError();
}

void ErrorRecorder::Confirm(const QString& caption, const QString& text) {
    confirms << caption + QLatin1Char('|') + text;
}

void ErrorRecorder::Inform(const QString& text) { informs << text; }

void ErrorRecorder::Clear() {
    errors.clear();
    confirms.clear();
    informs.clear();
    onError = nullptr;
}
