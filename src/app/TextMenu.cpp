// SPDX-License-Identifier: MIT
#include "TextMenu.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>

#include "MessageBoxes.h"

namespace {

// The label as Qt's menu writes it: translated in QLineEdit's context, the shortcut after a tab.
QString Label(const char* text, QKeySequence::StandardKey key) {
    QString label = QCoreApplication::translate("QLineEdit", text);
    // UnknownKey marks an item that has no shortcut; for it, and where the application hides
    // shortcuts in context menus, the label stays the plain translation.
    if (key != QKeySequence::UnknownKey &&
        !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        label += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    return label;
}

// Appends one item. edit is the connection's context object, so the slot, a lambda included, is no
// longer called once edit is destroyed.
template <class Slot>
QAction* Add(QMenu* menu, QLineEdit* edit, const char* text, QKeySequence::StandardKey key, const char* icon,
             bool enabled, Slot slot) {
    QAction* action = menu->addAction(Label(text, key));
    action->setEnabled(enabled);
    const QIcon themed = QIcon::fromTheme(QLatin1String(icon));
    if (!themed.isNull()) action->setIcon(themed);
    QObject::connect(action, &QAction::triggered, edit, slot);
    return action;
}

}  // namespace

// QMimeData::text() reads these formats, and a list of URLs as text where they are missing.
bool TextMenu::OffersText(const QMimeData* data) {
    // A null pointer counts as no text, so callers may hand on what they got without a test of
    // their own.
    return data != nullptr &&
           (data->hasText() || data->hasFormat(QStringLiteral("text/plain;charset=utf-8")));
}

bool TextMenu::ClipboardOffersText() { return OffersText(QGuiApplication::clipboard()->mimeData()); }

QMenu* TextMenu::ForLineEdit(QLineEdit* edit) {
    // Qt's menu then adds a submenu of its own for Unicode control characters: that one is Qt's.
    if (!edit->isReadOnly() && QGuiApplication::styleHints()->useRtlExtensions())
        return edit->createStandardContextMenu();
    auto* menu = new QMenu(edit);
    // Qt gives its own line edit menu this object name, so style sheets and lookups by name work
    // on this menu as well.
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const bool editable = !edit->isReadOnly();
    // Any echo mode but Normal hides what was typed, so Cut and Copy stay disabled there even with
    // a selection.
    const bool copyable = edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
    if (editable) {
        Add(menu, edit, "&Undo", QKeySequence::Undo, "edit-undo", edit->isUndoAvailable(), &QLineEdit::undo);
        Add(menu, edit, "&Redo", QKeySequence::Redo, "edit-redo", edit->isRedoAvailable(), &QLineEdit::redo);
        menu->addSeparator();
        Add(menu, edit, "Cu&t", QKeySequence::Cut, "edit-cut", copyable, &QLineEdit::cut);
    }
    Add(menu, edit, "&Copy", QKeySequence::Copy, "edit-copy", copyable, &QLineEdit::copy);
    if (editable) {
        Add(menu, edit, "&Paste", QKeySequence::Paste, "edit-paste", ClipboardOffersText(),
            &QLineEdit::paste);
        // With a selection, del() removes just the selection, as Qt's Delete does.
        Add(menu, edit, "Delete", QKeySequence::UnknownKey, "edit-delete",
            !edit->text().isEmpty() && edit->hasSelectedText(), [edit] {
                // The selection is tested again when the item is triggered, because it may have
                // gone while the menu was open; without one, del() would remove the character
                // after the cursor.
                if (edit->hasSelectedText()) edit->del();
            });
    }
    if (!menu->isEmpty()) menu->addSeparator();
    // selectionStart() is -1 without a selection, so a text with nothing selected keeps Select All
    // enabled.
    const bool allSelected = edit->selectionStart() == 0 && edit->selectionLength() == edit->text().size();
    Add(menu, edit, "Select All", QKeySequence::SelectAll, "edit-select-all",
        !edit->text().isEmpty() && !allSelected, &QLineEdit::selectAll);
    return menu;
}

void TextMenu::Install(QLineEdit* edit) {
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [edit](const QPoint& pos) {
        MessageBoxes::Guarded([edit, pos] {
            QMenu* menu = ForLineEdit(edit);
            // popup() returns at once, so the menu has to delete itself on closing; otherwise each
            // opening would leave one more menu behind as a child of edit.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(edit->mapToGlobal(pos));
        });
    });
}
