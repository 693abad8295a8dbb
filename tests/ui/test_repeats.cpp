// SPDX-License-Identifier: MIT
// Input that repeats while it is held, against a handler that fails: the track bar's groove,
// held keys, a spinning wheel and the spin buttons. One user action shows at most one error box,
// and the repeat ends with it. No test waits: a held control's repeat timers are made due
// (Elapse), also while the recorded box is "up", as the event loop would while the real modal box
// is, so that a repeat that goes on shows further, stacked boxes; the wheel's rests are told by
// the steps' timestamps.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "Repeats.h"
#include "SpinButton.h"
#include "Vardin1.h"
#include "WindowFixture.h"

namespace {

const QString kMalformedX = QStringLiteral("'x' is not a valid floating point value.");
// A repeat delay that never comes by itself while a test runs (ms).
constexpr int kNever = 3600 * 1000;

// Every timer of control and of its children comes due once: each gets its timer event now,
// as the event loop gives it once its interval has passed.
void Elapse(QObject* control) {
    QList<QObject*> objects = control->findChildren<QObject*>();
    objects.prepend(control);
    for (QObject* object : objects) {
        for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(object)) {
            QTimerEvent event(timer.timerId);
            QCoreApplication::sendEvent(object, &event);
        }
    }
}

}  // namespace

class RepeatsTest : public WindowFixture {
    Q_OBJECT

private:
    int depth = 0;                // boxes up at once
    int maxDepth = 0;             // the most ever up at once
    quint64 wheelTime = 1000000;  // the latest wheel step's timestamp (ms)

    // While the first recorded box is up, the control's timers come due a few times over; a box
    // on top of it (a repeat that went on) is only counted.
    void KeepBoxesUp(QObject* control) {
        depth = maxDepth = 0;
        recorder.onError = [this, control] {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            if (depth == 1) {
                for (int i = 0; i < 3; ++i) Elapse(control);
            }
            --depth;
        };
    }
    // The Tune page with the lower resistor selected: the track bar moves the parallel one.
    void WorkingTrackBar() {
        ShowPage(form->Tune);
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(25, 150));
        QCOMPARE(form->W.ParSel, Divider::Selection::Lower);
        QCOMPARE(form->FineTune->maximum(), 24);
    }
    // The same with a malformed top voltage: every move of the track bar fails.
    void FailingTrackBar() {
        WorkingTrackBar();
        form->tuhedit->selectAll();
        QTest::keyClicks(form->tuhedit, QStringLiteral("x"));
        QVERIFY(recorder.errors.isEmpty());
    }
    // A point of the groove below the thumb.
    QPoint BelowThumb() const {
        QStyleOptionSlider opt;
        opt.initFrom(form->FineTune);
        opt.orientation = Qt::Vertical;
        opt.minimum = form->FineTune->minimum();
        opt.maximum = form->FineTune->maximum();
        opt.sliderPosition = opt.sliderValue = form->FineTune->value();
        opt.upsideDown = !form->FineTune->invertedAppearance();
        opt.tickPosition = form->FineTune->tickPosition();
        opt.tickInterval = form->FineTune->tickInterval();
        const QRect thumb = form->FineTune->style()->subControlRect(QStyle::CC_Slider, &opt,
                                                                    QStyle::SC_SliderHandle, form->FineTune);
        return QPoint(thumb.center().x(), std::min(form->FineTune->height() - 3, thumb.bottom() + 40));
    }
    // The groove's far end below the thumb: a few pages do not bring the thumb to a press there.
    QPoint GrooveEnd() const { return QPoint(BelowThumb().x(), form->FineTune->height() - 3); }
    // One step down, afterMs after the one before.
    void Wheel(QWidget* w, int afterMs = 10 * Repeats::kWheelRestMs,
               Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          phase, false);
        wheelTime += static_cast<quint64>(afterMs);
        event.setTimestamp(wheelTime);
        QApplication::sendEvent(w, &event);
    }
    void AutoRepeat(QWidget* w, int key) {
        QTest::simulateEvent(w, true, key, Qt::NoModifier, QString(), true);
    }

private slots:
    // A press in the groove pages at once and again each time its repeat comes due, until the
    // button is let go.
    void groovePressRepeatsWhileHeld() {
        WorkingTrackBar();
        const int page = form->FineTune->pageStep();
        const int before = form->FineTune->value();
        const QPoint at = GrooveEnd();
        QTest::mousePress(form->FineTune, Qt::LeftButton, {}, at);
        QCOMPARE(form->FineTune->value(), before + page);
        Elapse(form->FineTune);
        QCOMPARE(form->FineTune->value(), before + 2 * page);
        Elapse(form->FineTune);
        QCOMPARE(form->FineTune->value(), before + 3 * page);
        QTest::mouseRelease(form->FineTune, Qt::LeftButton, {}, at);
        Elapse(form->FineTune);
        QCOMPARE(form->FineTune->value(), before + 3 * page);
        QVERIFY(recorder.errors.isEmpty());
    }

    // A repeated step that fails ends the paging, also while its box is up.
    void failingRepeatEndsThePaging() {
        WorkingTrackBar();
        KeepBoxesUp(form->FineTune);
        const int page = form->FineTune->pageStep();
        const int before = form->FineTune->value();
        const QPoint at = GrooveEnd();
        QTest::mousePress(form->FineTune, Qt::LeftButton, {}, at);
        Elapse(form->FineTune);
        QCOMPARE(form->FineTune->value(), before + 2 * page);
        form->tuhedit->setText(QStringLiteral("x"));
        for (int i = 0; i < 3; ++i) Elapse(form->FineTune);
        QTest::mouseRelease(form->FineTune, Qt::LeftButton, {}, at);
        QCOMPARE(recorder.errors, QStringList{kMalformedX});
        QCOMPARE(maxDepth, 1);
        QCOMPARE(form->FineTune->value(), before + 3 * page);
    }

    // A failing press in the groove pages once; its error ends the paging, also while the box
    // is up and after it, until the button is let go. The next press is a new action, with its
    // own box.
    void groovePressShowsOneBox() {
        FailingTrackBar();
        KeepBoxesUp(form->FineTune);
        const int before = form->FineTune->value();
        const QPoint at = BelowThumb();
        QTest::mousePress(form->FineTune, Qt::LeftButton, {}, at);
        for (int i = 0; i < 3; ++i) Elapse(form->FineTune);
        QTest::mouseRelease(form->FineTune, Qt::LeftButton, {}, at);
        QCOMPARE(recorder.errors, QStringList{kMalformedX});
        QCOMPARE(maxDepth, 1);
        QCOMPARE(form->FineTune->value(), before + form->FineTune->pageStep());

        QTest::mousePress(form->FineTune, Qt::LeftButton, {}, at);
        for (int i = 0; i < 3; ++i) Elapse(form->FineTune);
        QTest::mouseRelease(form->FineTune, Qt::LeftButton, {}, at);
        QCOMPARE(recorder.errors.size(), 2);
        QCOMPARE(maxDepth, 1);
        QCOMPARE(form->FineTune->value(), before + 2 * form->FineTune->pageStep());
    }

    // A held key steps once; its auto-repeats, also those that reach the track bar after the
    // box, are dropped until the key is let go. The next press is a new action.
    void heldKeyShowsOneBox_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("step");
        QTest::newRow("Down") << int(Qt::Key_Down) << 1;
        QTest::newRow("Up") << int(Qt::Key_Up) << -1;
        QTest::newRow("PgDn") << int(Qt::Key_PageDown) << 2;
        QTest::newRow("PgUp") << int(Qt::Key_PageUp) << -2;
    }
    void heldKeyShowsOneBox() {
        QFETCH(int, key);
        QFETCH(int, step);
        FailingTrackBar();
        form->FineTune->setFocus(Qt::OtherFocusReason);
        const int before = form->FineTune->value();
        QTest::keyPress(form->FineTune, static_cast<Qt::Key>(key));
        for (int i = 0; i < 5; ++i) AutoRepeat(form->FineTune, key);
        QCOMPARE(recorder.errors, QStringList{kMalformedX});
        QCOMPARE(form->FineTune->value(), before + step);
        QTest::keyRelease(form->FineTune, static_cast<Qt::Key>(key));

        QTest::keyPress(form->FineTune, static_cast<Qt::Key>(key));
        QCOMPARE(recorder.errors.size(), 2);
        QCOMPARE(form->FineTune->value(), before + 2 * step);
        QTest::keyRelease(form->FineTune, static_cast<Qt::Key>(key));
    }

    // Wheel steps that follow a failing one without a rest belong to the same spin: dropped, for
    // as long as the spin goes on. After a rest the wheel moves the track bar again.
    void spinningWheelShowsOneBox() {
        FailingTrackBar();
        const int before = form->FineTune->value();
        Wheel(form->FineTune);
        QCOMPARE(recorder.errors.size(), 1);
        const int moved = form->FineTune->value();
        QVERIFY(moved != before);
        for (int i = 0; i < 8; ++i) Wheel(form->FineTune, Repeats::kWheelRestMs / 4);
        Wheel(form->FineTune, Repeats::kWheelRestMs);
        QCOMPARE(recorder.errors.size(), 1);
        QCOMPARE(form->FineTune->value(), moved);

        Wheel(form->FineTune, Repeats::kWheelRestMs + 1);
        QCOMPARE(recorder.errors.size(), 2);
        QVERIFY(form->FineTune->value() != moved);
    }

    // A scrolling device that tells its gestures apart ends the dropped spin at once: the next
    // gesture's first step, and any step after the spin's last one, moves the track bar again.
    void scrollPhasesEndTheSpin() {
        FailingTrackBar();
        Wheel(form->FineTune, 10 * Repeats::kWheelRestMs, Qt::ScrollUpdate);
        QCOMPARE(recorder.errors.size(), 1);
        Wheel(form->FineTune, 1, Qt::ScrollUpdate);
        QCOMPARE(recorder.errors.size(), 1);
        Wheel(form->FineTune, 1, Qt::ScrollBegin);
        QCOMPARE(recorder.errors.size(), 2);

        int value = form->FineTune->value();
        Wheel(form->FineTune, 1, Qt::ScrollEnd);
        QCOMPARE(recorder.errors.size(), 2);
        QCOMPARE(form->FineTune->value(), value);
        Wheel(form->FineTune, 1);
        QCOMPARE(recorder.errors.size(), 3);
        QVERIFY(form->FineTune->value() != value);
    }

    // The spin buttons' timer stops at the first failing click, also while the box is up; the
    // release after it clicks no more. The next hold is a new action, with its own box.
    void heldSpinButtonShowsOneBox() {
        ShowPage(form->Tune);
        form->trledit->selectAll();
        QTest::keyClicks(form->trledit, QStringLiteral("0"));
        ShowPage(form->AboutSheet);
        ShowPage(form->Tune);
        form->trlspin->SetRepeatTiming(kNever, kNever);
        KeepBoxesUp(form->trlspin);
        const QPoint down(10, 18);
        for (int hold = 1; hold <= 2; ++hold) {
            QTest::mousePress(form->trlspin, Qt::LeftButton, {}, down);
            QCOMPARE(recorder.errors.size(), hold - 1);
            for (int i = 0; i < 3; ++i) Elapse(form->trlspin);
            QTest::mouseRelease(form->trlspin, Qt::LeftButton, {}, down);
            QCOMPARE(recorder.errors.size(), hold);
            QCOMPARE(maxDepth, 1);
        }
        QCOMPARE(recorder.errors[0], QStringLiteral("Floating point division by zero."));
    }

    // After a box that a mouse click led to, held keys and the wheel work at once.
    void keysAndWheelWorkAfterAClicksBox() {
        FailingTrackBar();
        QTest::mouseClick(form->tuhvar, Qt::LeftButton, {}, QPoint(6, form->tuhvar->height() / 2));
        QCOMPARE(recorder.errors, QStringList{kMalformedX});
        form->tuhedit->selectAll();
        QTest::keyClicks(form->tuhedit, QStringLiteral("5"));
        QCOMPARE(form->tuhedit->text(), QStringLiteral("5"));

        form->FineTune->setFocus(Qt::OtherFocusReason);
        const int before = form->FineTune->value();
        Wheel(form->FineTune);
        QVERIFY(form->FineTune->value() != before);
        const int wheeled = form->FineTune->value();
        QTest::keyPress(form->FineTune, Qt::Key_Up);
        AutoRepeat(form->FineTune, Qt::Key_Up);
        QTest::keyRelease(form->FineTune, Qt::Key_Up);
        QCOMPARE(form->FineTune->value(), wheeled - 2);
        QCOMPARE(recorder.errors.size(), 1);
    }
};

QTEST_MAIN(RepeatsTest)
#include "test_repeats.moc"
