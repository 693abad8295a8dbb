// SPDX-License-Identifier: MIT
// The shared result memo.
#pragma once

#include <QMimeData>
#include <QPlainTextEdit>

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Paste and drop both come here. With no owner of the clipboard or the selection, Qt 6.4 hands
    // over null or format-less data, and its own insertion crashes on that: such data inserts nothing.
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return HasData(source) && QPlainTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (HasData(source)) QPlainTextEdit::insertFromMimeData(source);
    }

private:
    static bool HasData(const QMimeData* source) { return source != nullptr && !source->formats().isEmpty(); }
};
