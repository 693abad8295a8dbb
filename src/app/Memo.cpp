// SPDX-License-Identifier: MIT
#include "Memo.h"

#include <QKeyEvent>
#include <QMimeData>

#include "TextMenu.h"

namespace {

// A plain text edit that appends results, types a tab on Ctrl+Tab and filters pasted or dropped
// data. Both mime overrides ask HasData before they reach the base class.
bool HasData(const QMimeData* source) { return source != nullptr && !source->formats().isEmpty(); }

}  // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

void TMemo::AppendLines(const QString& lines) {
    // setPlainText also resets the undo history, so the first results cannot be undone; later ones
    // start a new paragraph.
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

// From the formats alone: Qt's own test converts the whole text, at every opening of the context menu.
bool TMemo::canInsertFromMimeData(const QMimeData* source) const {
    return HasData(source) && source->hasText();
}

void TMemo::insertFromMimeData(const QMimeData* source) {
    if (HasData(source)) QPlainTextEdit::insertFromMimeData(source);
}
