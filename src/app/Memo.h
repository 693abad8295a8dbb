// SPDX-License-Identifier: MIT
// The shared result memo.
#pragma once

#include <QPlainTextEdit>

// Tab and Shift+Tab move the focus on; Ctrl+Tab types a tab character.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
