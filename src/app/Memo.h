// SPDX-License-Identifier: MIT
// The shared result memo.
#pragma once

#include <QPlainTextEdit>

class QMimeData;

// Tab and Shift+Tab move the focus on; Ctrl+Tab types a tab character.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    // Appends lines at the end in one edit.
    void AppendLines(const QString& lines);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Paste and drop both come here. With no owner of the clipboard or the selection, Qt 6.4 hands
    // over null or format-less data, and its own insertion crashes on that: such data inserts nothing.
    // Data that offers text can be inserted (the text, perhaps empty, is not fetched to decide).
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
