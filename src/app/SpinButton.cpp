// SPDX-License-Identifier: MIT
#include "SpinButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace {

// Paints an up and a down arrow in one small widget and turns mouse presses into UpClick and
// DownClick. A left press on an arrow sets held_ and starts a single-shot timer; each time-out
// restarts it and clicks if the pointer is over the held arrow. A release over that arrow clicks
// once more. held_ and over_ hold the state of the press, and release, hiding, disabling and
// StopRepeat clear both through Cancel.
constexpr int kWidth = 20;
constexpr int kHeight = 25;
// Half widths of the triangle's rows from the apex: 1, 3, 5, 5, 7 and 9 pixels wide.
constexpr int kGlyphRows[] = {0, 1, 2, 2, 3, 4};
constexpr int kGlyphWidth = 9;
constexpr int kGlyphHeight = 6;

// Drawn row by row so that the triangle's pixels do not depend on rasterisation.
void DrawGlyph(QPainter& p, const QRect& half, bool up, int shiftX, int shiftY, const QColor& color) {
    // Centres the 9 x 6 glyph: in the upper half, 20 x 12, it starts 5 pixels from the left and 3
    // from the top, plus the shift of a sunken arrow.
    const int left = half.left() + (half.width() - kGlyphWidth) / 2 + shiftX;
    const int top = half.top() + (half.height() - kGlyphHeight) / 2 + shiftY;
    const int centre = left + kGlyphWidth / 2;
    for (int i = 0; i < kGlyphHeight; ++i) {
        // Row 0 is the apex, so the down arrow is laid out from the bottom: its row 0 lands at top
        // + 5.
        const int y = up ? top + i : top + kGlyphHeight - 1 - i;
        p.fillRect(centre - kGlyphRows[i], y, 2 * kGlyphRows[i] + 1, 1, color);
    }
}

}  // namespace

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent), repeat_(this) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
    repeat_.setSingleShot(true);
    repeat_.setTimerType(Qt::PreciseTimer);
    connect(&repeat_, &QTimer::timeout, this, &TSpinButton::Repeat);
}

void TSpinButton::SetRepeatTiming(int firstMs, int nextMs) {
    firstMs_ = std::max(0, firstMs);
    nextMs_ = std::max(0, nextMs);
}

QSize TSpinButton::sizeHint() const { return QSize(kWidth, kHeight); }

QRect TSpinButton::HalfRect(Arrow arrow) const {
    // The lower half takes the odd pixel: a height of 25 splits into 12 and 13 rows.
    const int split = height() / 2;
    return arrow == Arrow::Up ? QRect(0, 0, width(), split) : QRect(0, split, width(), height() - split);
}

TSpinButton::Arrow TSpinButton::ArrowAt(const QPoint& pos) const {
    if (!rect().contains(pos)) return Arrow::None;
    return HalfRect(Arrow::Up).contains(pos) ? Arrow::Up : Arrow::Down;
}

void TSpinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyle* s = style();
    for (Arrow arrow : {Arrow::Up, Arrow::Down}) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = HalfRect(arrow);
        // initFrom describes the whole widget, so its hover state would otherwise show on both
        // halves at once.
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        const bool sunken = SunkenArrow() == arrow;
        opt.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
        s->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, this);
        const int dx = sunken ? s->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this) : 0;
        const int dy = sunken ? s->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this) : 0;
        // The palette's button text of the current group: black on the standard palette.
        DrawGlyph(p, opt.rect, arrow == Arrow::Up, dx, dy, opt.palette.color(QPalette::ButtonText));
    }
}

void TSpinButton::mousePressEvent(QMouseEvent* event) {
    const Arrow arrow = ArrowAt(event->position().toPoint());
    // A press during a hold goes to QWidget, so held_ keeps its arrow until the hold ends.
    if (event->button() != Qt::LeftButton || held_ != Arrow::None || arrow == Arrow::None) {
        QWidget::mousePressEvent(event);
        return;
    }
    held_ = arrow;
    over_ = true;
    repeat_.start(firstMs_);
    update();
    event->accept();
}

void TSpinButton::mouseMoveEvent(QMouseEvent* event) {
    if (held_ == Arrow::None) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    SetOver(ArrowAt(event->position().toPoint()) == held_);
    event->accept();
}

void TSpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || held_ == Arrow::None) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Arrow arrow = held_;
    const bool over = ArrowAt(event->position().toPoint()) == arrow;
    // The hold ends before the click is emitted, so the handler runs with the timer stopped; arrow
    // and over were taken first because this resets held_.
    Cancel();
    event->accept();
    if (over) Click(arrow);
}

void TSpinButton::hideEvent(QHideEvent* event) {
    Cancel();
    QWidget::hideEvent(event);
}

void TSpinButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) Cancel();
    QWidget::changeEvent(event);
}

void TSpinButton::SetOver(bool over) {
    if (over == over_) return;
    over_ = over;
    update(HalfRect(held_));
}

void TSpinButton::Repeat() {
    if (held_ == Arrow::None) return;
    // The timer keeps running while the pointer is off the arrow; only the clicks pause.
    repeat_.start(nextMs_);
    // The click comes after the restart because its handler may end the hold: StopRepeat then
    // stops the new timer, whereas a restart after the click would revive it.
    if (over_) Click(held_);
}

void TSpinButton::Click(Arrow arrow) {
    if (arrow == Arrow::Up) {
        emit UpClick();
    } else {
        emit DownClick();
    }
}

void TSpinButton::Cancel() {
    repeat_.stop();
    if (held_ != Arrow::None || over_) {
        held_ = Arrow::None;
        over_ = false;
        update();
    }
    if (mouseGrabber() == this) releaseMouse();
}
