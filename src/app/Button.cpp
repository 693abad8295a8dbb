// SPDX-License-Identifier: MIT
#include "Button.h"

#include <QKeyEvent>

// Turns an unmodified Enter or Return, keypad included, into click(); other keys and combinations
// go on to QPushButton.
void TButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
