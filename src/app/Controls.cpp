// SPDX-License-Identifier: MIT
#include "Controls.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (turnedOn_) {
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
        group_->addButton(button, i);
        items_.push_back(button);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on && !signalsBlocked()) emit Click();
    });
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    const QSignalBlocker block(this);
    if (index >= 0 && index < static_cast<int>(items_.size())) {
        items_[static_cast<std::size_t>(index)]->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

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
