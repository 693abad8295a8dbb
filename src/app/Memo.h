// SPDX-License-Identifier: MIT
// The shared result memo.
#pragma once

#include <QPlainTextEdit>

// Tab and Shift+Tab move the focus on; Ctrl+Tab types a tab character.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    // Appends lines at the end in one edit.
    void AppendLines(const QString& lines);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
