// SPDX-License-Identifier: MIT
// Records the window's error and confirmation boxes instead of showing them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "MessageBoxes.h"

// Installed as the box presenter for its lifetime; the one before comes back afterwards.
class ErrorRecorder : public MessageBoxes::Presenter {
public:
    ErrorRecorder();
    ~ErrorRecorder() override;
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    void ShowError(const QString& text) override;
    void Confirm(const QString& caption, const QString& text) override;
    void Inform(const QString& text) override;
    // Forgets what was shown and the hook.
    void Clear();

    QStringList errors;             // the error boxes' texts
    QStringList confirms;           // "caption|text" of each confirmation
    QStringList informs;            // the information boxes' texts
    std::function<void()> onError;  // runs after an error is recorded, while its box would be up

private:
    MessageBoxes::Presenter* previous_;
};
