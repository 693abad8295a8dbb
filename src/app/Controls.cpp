// SPDX-License-Identifier: MIT
#include "Controls.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>

// The controls tell the user's choices from changes made by code. TRadioButton notes in
// nextCheckState, which Qt runs before clicked, that a click turned it on, and the clicked handler
// then emits Click. TRadioGroup lets a QButtonGroup keep the selection exclusive and follows its
// toggles, and filters the items' key and focus events.
TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (turnedOn_) {
            // Cleared before the signal, so that a handler that leads to another click does not
            // find the old flag.
            turnedOn_ = false;
            emit Click();
        }
    });
}

void TRadioButton::nextCheckState() {
    if (!isChecked()) {
        turnedOn_ = true;
        setChecked(true);
    }
}

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    group_->setExclusive(true);
    const int top = 15;
    const int step = 14;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setGeometry(5, top + i * step, 59, step);
        // The id is the index, so checkedId() serves as the item index, with -1 for none.
        group_->addButton(button, i);
        button->installEventFilter(this);
        items_.push_back(button);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (!on) return;
        UpdateTabStop();
        if (!signalsBlocked()) emit Click();
    });
    UpdateTabStop();
}

void TRadioGroup::UpdateTabStop() {
    const int stop = std::max(0, group_->checkedId());  // the first when none is selected
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->setFocusPolicy(static_cast<int>(i) == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event) {
    // An item that took the focus without being selected (pressed, then released off it) has
    // taken the tab stop from the selected one: give it back.
    if (event->type() == QEvent::FocusOut) UpdateTabStop();
    if (event->type() != QEvent::KeyPress) return QGroupBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int step = 0;
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right) step = 1;
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left) step = -1;
    const auto at = std::find(items_.begin(), items_.end(), watched);
    // Arrow keys may carry KeypadModifier, so it is ignored; with Shift or Ctrl the key goes on to
    // the base class.
    if (step == 0 || at == items_.end() || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QGroupBox::eventFilter(watched, event);
    const int count = static_cast<int>(items_.size());
    // Adding count keeps the dividend from going negative: with three items, Up on item 0 gives (0
    // - 1 + 3) % 3 = 2.
    QRadioButton* next = items_[static_cast<std::size_t>((int(at - items_.begin()) + step + count) % count)];
    next->setFocus(Qt::OtherFocusReason);
    if (!next->isChecked()) next->click();
    return true;
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    // Blocks this object's signals, not those of group_: the toggle handler still runs and moves
    // the tab stop, but emits no Click.
    const QSignalBlocker block(this);
    if (index >= 0 && index < static_cast<int>(items_.size())) {
        items_[static_cast<std::size_t>(index)]->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one step.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
    UpdateTabStop();
}

// An index out of range, -1 included, throws std::out_of_range.
QRadioButton* TRadioGroup::Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

TImage::TImage(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!Picture.isNull()) painter.drawImage(0, 0, Picture);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

// The second press of a double click is a press too.
void TImage::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }
