// SPDX-License-Identifier: MIT
// Input that repeats while it is held, against a handler that fails: the track bar's groove,
// held keys, a spinning wheel and the spin buttons. One user action shows at most one error box,
// and the repeat ends with it. Where a test keeps the recorded box "up" it runs the event loop
// meanwhile, as the real modal box does, so that a repeat that goes on shows further, stacked boxes.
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

}  // namespace

class RepeatsTest : public WindowFixture {
    Q_OBJECT

private:
    int depth = 0;     // boxes up at once
    int maxDepth = 0;  // the most ever up at once

    // Each recorded box stays up for ms, running the event loop.
    void KeepBoxesUp(int ms) {
        depth = maxDepth = 0;
        recorder.onError = [this, ms] {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            QTest::qWait(ms);
            --depth;
        };
    }
    // The Tune page with the lower resistor selected and a malformed top voltage: every move
    // of the track bar fails.
    void FailingTrackBar() {
        ShowPage(form->Tune);
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(25, 150));
        QCOMPARE(form->W.ParSel, 1);
        QCOMPARE(form->FineTune->maximum(), 24);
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
    void Wheel(QWidget* w, int steps) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    }
    void AutoRepeat(QWidget* w, int key) {
        QTest::simulateEvent(w, true, key, Qt::NoModifier, QString(), true);
    }

private slots:
    // A press in the groove pages once; its error ends the paging, also while the box is up
    // and after it, until the button is let go.
    void groovePressShowsOneBox() {
        FailingTrackBar();
        KeepBoxesUp(800);  // past the slider's first repeat
        const int before = form->FineTune->value();
        const QPoint at = BelowThumb();
        QTest::mousePress(form->FineTune, Qt::LeftButton, {}, at);
        QTest::qWait(800);
        QTest::mouseRelease(form->FineTune, Qt::LeftButton, {}, at);
        QTest::qWait(200);
        QCOMPARE(recorder.errors, QStringList{kMalformedX});
        QCOMPARE(maxDepth, 1);
        QCOMPARE(form->FineTune->value(), before + form->FineTune->pageStep());

        // The next press is a new action, with its own box.
        recorder.onError = nullptr;
        QTest::mousePress(form->FineTune, Qt::LeftButton, {}, at);
        QTest::qWait(700);
        QTest::mouseRelease(form->FineTune, Qt::LeftButton, {}, at);
        QCOMPARE(recorder.errors.size(), 2);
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

    // Wheel steps that follow a failing one without a rest belong to the same spin: dropped.
    // After a rest the wheel moves the track bar again.
    void spinningWheelShowsOneBox() {
        FailingTrackBar();
        const int before = form->FineTune->value();
        Wheel(form->FineTune, 1);
        QCOMPARE(recorder.errors.size(), 1);
        const int moved = form->FineTune->value();
        QVERIFY(moved != before);
        for (int i = 0; i < 8; ++i) {
            QTest::qWait(Repeats::kWheelRestMs / 4);
            Wheel(form->FineTune, 1);
        }
        QCOMPARE(recorder.errors.size(), 1);
        QCOMPARE(form->FineTune->value(), moved);

        QTest::qWait(Repeats::kWheelRestMs + 100);
        Wheel(form->FineTune, 1);
        QCOMPARE(recorder.errors.size(), 2);
        QVERIFY(form->FineTune->value() != moved);
    }

    // The spin buttons' timer stops at the first failing click, also while the box is up.
    void heldSpinButtonShowsOneBox() {
        ShowPage(form->Tune);
        form->trledit->selectAll();
        QTest::keyClicks(form->trledit, QStringLiteral("0"));
        ShowPage(form->AboutSheet);
        ShowPage(form->Tune);
        form->trlspin->SetRepeatTiming(30, 10);
        KeepBoxesUp(300);
        QTest::mousePress(form->trlspin, Qt::LeftButton, {}, QPoint(10, 18));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.errors.size(), 1, 5000);
        QTest::qWait(300);
        QTest::mouseRelease(form->trlspin, Qt::LeftButton, {}, QPoint(10, 18));
        QTest::qWait(50);
        QCOMPARE(recorder.errors, QStringList{QStringLiteral("Floating point division by zero.")});
        QCOMPARE(maxDepth, 1);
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
        Wheel(form->FineTune, 1);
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
