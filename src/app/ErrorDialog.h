// SPDX-License-Identifier: MIT
// The error box: the error icon, the message and one OK button, captioned with the program's
// name. The message sits in a selectable area that wraps anywhere (a long token has no blanks)
// and scrolls once it is taller than a capped height, so the box always fits on its screen.
#pragma once

#include <QDialog>

class QTextEdit;

class TErrorDialog : public QDialog {
    Q_OBJECT
public:
    explicit TErrorDialog(const QString& text, QWidget* parent = nullptr);

    QTextEdit* Message() const { return message_; }

    // At most this many lines of the message show at once, and never more than half the screen.
    static constexpr int kMaxLines = 15;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitMessage();
    QTextEdit* message_;
};
