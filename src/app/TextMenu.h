// SPDX-License-Identifier: MIT
// The line edits' context menu: Qt's standard one, with Paste decided from the clipboard's formats.
// Qt's own menu converts the whole clipboard to decide whether Paste is enabled, which for a large
// clipboard (the memo's "Copy as CSV") costs a copy of it and a noticeable pause at every opening.
#pragma once

class QLineEdit;
class QMenu;
class QMimeData;

namespace TextMenu {

// Whether data offers plain text, from its list of formats alone: neither the text nor the transfer
// of another program's clipboard is fetched. Data that offers text with nothing in it counts.
bool OffersText(const QMimeData* data);
// The same for the clipboard.
bool ClipboardOffersText();

// Items, order, texts, shortcuts, icons and enabled states as QLineEdit::createStandardContextMenu,
// but with Paste enabled by ClipboardOffersText(). Owned by edit; the caller shows or deletes it.
QMenu* ForLineEdit(QLineEdit* edit);

// Gives edit that menu on a right click or the menu key.
void Install(QLineEdit* edit);

}  // namespace TextMenu
