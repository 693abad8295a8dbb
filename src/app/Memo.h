// SPDX-License-Identifier: MIT
// The shared result memo.
#pragma once

#include <QPlainTextEdit>

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

    // Appends lines at the end in one edit.
    void AppendLines(const QString& lines) {
        if (document()->isEmpty()) {
            setPlainText(lines);
        } else {
            appendPlainText(lines);
        }
    }
};
