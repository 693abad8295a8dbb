// SPDX-License-Identifier: MIT
// An up/down spin button: two arrow halves that click on release and repeat while held.
#pragma once

#include <QTimer>
#include <QWidget>

#include "Repeats.h"

class TSpinButton : public QWidget, public Repeats::Repeater {
    Q_OBJECT
public:
    enum class Arrow { None, Up, Down };

    explicit TSpinButton(QWidget* parent = nullptr);

    // Delay from the press to the first repeated click, and between later ones (ms).
    void SetRepeatTiming(int firstMs, int nextMs);

    // The arrow held by the mouse (None when not held).
    Arrow HeldArrow() const { return held_; }
    // The arrow drawn sunken: the held one while the pointer is over it.
    Arrow SunkenArrow() const { return over_ ? held_ : Arrow::None; }

    // Ends a hold: no more repeated clicks until the next press.
    void StopRepeat() override { Cancel(); }

    QSize sizeHint() const override;

signals:
    // Once per click: on the release over the pressed arrow and on every repeat while held.
    void UpClick();
    void DownClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect HalfRect(Arrow arrow) const;
    Arrow ArrowAt(const QPoint& pos) const;
    void SetOver(bool over);
    void Repeat();
    void Click(Arrow arrow);
    void Cancel();  // ends the hold: no repetition, nothing pressed, no grab

    QTimer repeat_;  // a child, single shot: restarted for every repeated click
    int firstMs_ = 400;
    int nextMs_ = 100;
    Arrow held_ = Arrow::None;
    bool over_ = false;
};
