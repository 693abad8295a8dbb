// SPDX-License-Identifier: MIT
#include "Memo.h"

#include <QKeyEvent>

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

void TMemo::AppendLines(const QString& lines) {
    if (document()->isEmpty()) {
        setPlainText(lines);
    } else {
        appendPlainText(lines);
    }
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier && !isReadOnly()) {
        insertPlainText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
