// SPDX-License-Identifier: MIT
// A push button that a focused Enter or Return clicks, as Space does.
#pragma once

#include <QPushButton>

class TButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
