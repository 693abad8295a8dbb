// SPDX-License-Identifier: MIT
#include "ErrorDialog.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

// Builds a modal box from an icon, a read-only message and an OK button, then measures the text
// once and fixes the message's size, from which the layout derives the dialog's. On being shown it
// raises an accessibility alert, so that a screen reader can announce it.
TErrorDialog::TErrorDialog(const QString& text, QWidget* parent)
    : QDialog(parent), message_(new QTextEdit(this)) {
    setWindowTitle(QStringLiteral("Vardin"));
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    message_->setObjectName(QStringLiteral("message"));
    message_->setAcceptRichText(false);
    // Set as plain text, so angle brackets in a message show as they are and are not read as
    // markup.
    message_->setPlainText(text);
    message_->setReadOnly(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    message_->setWordWrapMode(QTextOption::WrapAnywhere);
    message_->setFrameShape(QFrame::NoFrame);
    message_->viewport()->setAutoFillBackground(false);
    message_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    message_->setAccessibleName(QStringLiteral("message"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addWidget(message_, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    // Ties the dialog to the layout's size hint: the user cannot resize it, and the size set in
    // FitMessage decides.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Runs after the text, font and wrap mode are in place, since it measures with them.
    FitMessage();
    ok->setFocus();
}

// The message's width follows its longest line up to a limit; its height follows the wrapped
// text up to kMaxLines lines and half the screen, beyond which it scrolls.
void TErrorDialog::FitMessage() {
    // The dialog has not been shown yet, so the parent's screen tells where it will appear.
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    const QFontMetrics metrics(message_->font());
    const int margin = 2 * static_cast<int>(message_->document()->documentMargin());
    const int maxWidth = std::max(120, std::min(500, available.width() / 2));
    int longest = 0;
    for (const QString& line : message_->toPlainText().split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    // With 1920 available pixels maxWidth is min(500, 960) = 500; a longest line of 300 and a
    // margin of 8 give 310. maxWidth is at least 120, so the clamp's bounds stay in order.
    const int width = std::clamp(longest + margin + 2, 120, maxWidth);
    const int maxHeight = std::min(kMaxLines * metrics.lineSpacing() + margin, available.height() / 2);

    // The width has to be set first, as the document's height depends on where the lines wrap.
    message_->document()->setTextWidth(width);
    int height = static_cast<int>(std::ceil(message_->document()->size().height()));
    int scrollBar = 0;
    if (height > maxHeight) {
        height = maxHeight;
        // Added to the width, so that the scroll bar takes no room from text that was wrapped
        // without it.
        scrollBar = message_->verticalScrollBar()->sizeHint().width();
    }
    message_->setFixedSize(width + scrollBar, height);
}

void TErrorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
