// SPDX-License-Identifier: MIT
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ErrorRecorder.h"
#include "SpinButton.h"

namespace {

using Arrow = TSpinButton::Arrow;

// The control is 20 x 25 pixels. Row 6 lies in the upper half (rows 0 to 11), row 18 in the lower
// half (rows 12 to 24), and row 40 is below the bottom edge.
const QPoint kUp(10, 6);
const QPoint kDown(10, 18);
const QPoint kOutside(10, 40);

// A shown spin button that counts its clicks.
struct Counted {
    // Must stay declared before the spies: members are built in declaration order, and each spy
    // connects to w while it is being built.
    TSpinButton w;
    QSignalSpy up{&w, &TSpinButton::UpClick};
    QSignalSpy down{&w, &TSpinButton::DownClick};
    Counted() { w.show(); }
    int ups() const { return static_cast<int>(up.count()); }
    int downs() const { return static_cast<int>(down.count()); }
};

// Enters a click's handler through the error guard, as the window does: a fault stops every
// repeat, this button's too, before it is reported.
void Guard(TSpinButton& w, void (TSpinButton::*click)(), std::function<void()> handler) {
    // The handler is captured by value, so it outlives this call. Slots run in connection order,
    // so a spy connected earlier has already counted the click when the handler runs.
    QObject::connect(&w, click, &w, [handler] { MessageBoxes::Guarded(handler); });
}

// The start values lie outside a 20 x 25 picture, so the first pixel found replaces all four. With
// count 0 the edges mean nothing, so check count before measuring.
struct Box {
    int left = 1000, top = 1000, right = -1, bottom = -1, count = 0;
};

// Exact black only: a colour such as (1, 1, 1) does not count, and alpha is ignored.
bool IsBlack(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0;
}

// Black pixels inside rect, leaving out a margin where a style may draw a dark frame.
Box BlackBox(const QImage& img, const QRect& rect) {
    Box b;
    // QRect's right and bottom are inclusive, hence the <= in the loops. For (0, 0, 20, 12) this
    // leaves columns 2 to 17 and rows 2 to 9.
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (IsBlack(img, x, y)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

int BlackInRow(const QImage& img, int y) {
    int n = 0;
    for (int x = 2; x < img.width() - 2; ++x) n += IsBlack(img, x, y);
    return n;
}

// An odd height gives its extra row to the lower half: 25 rows split into 12 and 13.
QImage Half(const QImage& img, bool up) {
    return up ? img.copy(0, 0, img.width(), img.height() / 2)
              : img.copy(0, img.height() / 2, img.width(), img.height() - img.height() / 2);
}

}  // namespace

// Drives one TSpinButton with synthetic mouse events and checks three things: the click signals,
// the HeldArrow and SunkenArrow states, and the painted pixels. HeldArrow tells which arrow the
// left button went down on, SunkenArrow whether the pointer is still over it. Tests that wait for
// repeats shorten the timing first, except the one that measures the default.
class TestSpinButton : public QObject {
    Q_OBJECT

    ErrorRecorder recorder_;

private slots:
    // Qt Test runs this before each test function and each data row, so the checks on errors
    // concern one case only.
    void init() { recorder_.Clear(); }

    void clickFiresOnReleaseOverPressedArrow_data() {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("ups");
        QTest::addColumn<int>("downs");
        QTest::newRow("up") << kUp << kUp << 1 << 0;
        QTest::newRow("down") << kDown << kDown << 0 << 1;
        // Press and release need only share an arrow, not a pixel: (3, 2) and (17, 10) both lie in
        // the upper half.
        QTest::newRow("up, released elsewhere on up") << QPoint(3, 2) << QPoint(17, 10) << 1 << 0;
        QTest::newRow("down, released at the bottom edge") << kDown << QPoint(19, 24) << 0 << 1;
        QTest::newRow("up, released on down") << kUp << kDown << 0 << 0;
        QTest::newRow("down, released on up") << kDown << kUp << 0 << 0;
        QTest::newRow("up, released outside") << kUp << kOutside << 0 << 0;
    }
    void clickFiresOnReleaseOverPressedArrow() {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(int, ups);
        QFETCH(int, downs);
        Counted c;
        QTest::mousePress(&c.w, Qt::LeftButton, {}, press);
        QCOMPARE(c.ups() + c.downs(), 0);  // nothing on the press
        QTest::mouseMove(&c.w, release);
        QTest::mouseRelease(&c.w, Qt::LeftButton, {}, release);
        QCOMPARE(c.ups(), ups);
        QCOMPARE(c.downs(), downs);
        QCOMPARE(c.w.HeldArrow(), Arrow::None);
        QVERIFY(recorder_.errors.isEmpty());
    }

    void onlyTheLeftButtonHolds() {
        Counted c;
        c.w.SetRepeatTiming(10, 10);
        QTest::mouseClick(&c.w, Qt::RightButton, {}, kUp);
        QTest::mouseClick(&c.w, Qt::MiddleButton, {}, kDown);
        QCOMPARE(c.w.HeldArrow(), Arrow::None);
        // Four times the 10 ms timing, so a hold wrongly started by either button would have
        // clicked by now.
        QTest::qWait(40);
        QCOMPARE(c.ups() + c.downs(), 0);

        // Another button pressed and released during a hold neither ends nor moves it.
        c.w.SetRepeatTiming(1000, 1000);
        QTest::mousePress(&c.w, Qt::LeftButton, {}, kUp);
        QTest::mouseClick(&c.w, Qt::RightButton, {}, kDown);
        QCOMPARE(c.w.HeldArrow(), Arrow::Up);
        QTest::mouseRelease(&c.w, Qt::LeftButton, {}, kUp);
        // With the first repeat 1000 ms away, this one click comes from the left button's release.
        QCOMPARE(c.ups(), 1);
        QCOMPARE(c.downs(), 0);
    }

    void holdRepeatsAfterFirstDelayAndOnceMoreOnRelease() {
        Counted c;
        c.w.SetRepeatTiming(200, 10);
        QTest::mousePress(&c.w, Qt::LeftButton, {}, kUp);
        QCOMPARE(c.w.SunkenArrow(), Arrow::Up);
        QTest::qWait(100);  // a timer never fires early
        QCOMPARE(c.ups(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(c.ups() >= 3, 5000);
        QCOMPARE(c.downs(), 0);
        QCOMPARE(c.w.HeldArrow(), Arrow::Up);

        const int held = c.ups();
        QTest::mouseRelease(&c.w, Qt::LeftButton, {}, kUp);
        // The release over the arrow adds its own click on top of the repeats already counted.
        QCOMPARE(c.ups(), held + 1);
        QCOMPARE(c.w.HeldArrow(), Arrow::None);
        QTest::qWait(60);
        QCOMPARE(c.ups(), held + 1);
    }

    void defaultRepeatIsFourHundredThenHundred() {
        Counted c;
        // Finds the repeat timer as a child object of the button, so the test depends on the
        // button parenting a QTimer.
        auto* timer = c.w.findChild<QTimer*>();
        QVERIFY(timer);
        QElapsedTimer clock;
        std::vector<qint64> at;
        std::vector<int> pending;
        QObject::connect(&c.w, &TSpinButton::DownClick, &c.w, [&] {
            at.push_back(clock.elapsed());
            // Reads the timer while the click is being delivered. A value from 0 to 100 shows that
            // it already runs with the short interval, even at the first click; an inactive timer
            // would give -1.
            pending.push_back(timer->remainingTime());
        });
        clock.start();
        QTest::mousePress(&c.w, Qt::LeftButton, {}, kDown);
        QVERIFY(timer->remainingTime() > 300);
        QTRY_VERIFY_WITH_TIMEOUT(at.size() >= 2, 5000);
        // Released outside, so no extra click joins the measured times.
        QTest::mouseRelease(&c.w, Qt::LeftButton, {}, kOutside);
        // Only lower limits, 5 ms under the nominal 400 and 100: a busy machine may deliver a
        // timer late.
        QVERIFY2(at[0] >= 395, qPrintable(QString::number(at[0])));
        QVERIFY2(at[1] - at[0] >= 95, qPrintable(QString::number(at[1] - at[0])));
        for (int ms : pending) QVERIFY2(ms >= 0 && ms <= 100, qPrintable(QString::number(ms)));
        QVERIFY(!timer->isActive());
    }

    void movingOffSuspendsAndMovingBackResumes() {
        Counted c;
        c.w.SetRepeatTiming(10, 10);
        QTest::mousePress(&c.w, Qt::LeftButton, {}, kUp);
        QTRY_VERIFY_WITH_TIMEOUT(c.ups() >= 2, 5000);

        for (const QPoint off : {kDown, kOutside}) {
            QTest::mouseMove(&c.w, off);
            // Leaving the arrow raises it but does not end the hold, which is why coming back can
            // resume the clicks without a new press.
            QCOMPARE(c.w.HeldArrow(), Arrow::Up);
            QCOMPARE(c.w.SunkenArrow(), Arrow::None);
            const int before = c.ups();
            QTest::qWait(80);
            QCOMPARE(c.ups(), before);
            QCOMPARE(c.downs(), 0);

            QTest::mouseMove(&c.w, kUp);
            QCOMPARE(c.w.SunkenArrow(), Arrow::Up);
            QTRY_VERIFY_WITH_TIMEOUT(c.ups() > before, 5000);
        }

        QTest::mouseMove(&c.w, kDown);
        const int before = c.ups();
        QTest::mouseRelease(&c.w, Qt::LeftButton, {}, kDown);
        QTest::qWait(60);
        QCOMPARE(c.ups(), before);
        QCOMPARE(c.downs(), 0);
        QCOMPARE(c.w.HeldArrow(), Arrow::None);
    }

    void throwingRepeatStopsBeforeTheSingleReport() {
        Counted c;
        c.w.SetRepeatTiming(10, 10);
        Guard(c.w, &TSpinButton::UpClick, [&] {
            // The spy has already counted the current click, so this throws during the third one.
            if (c.ups() == 3) throw std::runtime_error("Step failed");
        });
        auto* timer = c.w.findChild<QTimer*>();
        QVERIFY(timer);
        std::vector<bool> stoppedWhenShown;
        recorder_.onError = [&] {
            // Sampled inside the report itself, since a check made afterwards could not tell
            // whether the repeat stopped before the box or only after it.
            stoppedWhenShown.push_back(c.w.HeldArrow() == Arrow::None && c.w.SunkenArrow() == Arrow::None &&
                                       !timer->isActive());
            QTest::qWait(60);  // a modal box runs its own event loop
        };
        QTest::mousePress(&c.w, Qt::LeftButton, {}, kUp);
        QTRY_VERIFY_WITH_TIMEOUT(!recorder_.errors.isEmpty(), 5000);
        QTest::qWait(60);
        QCOMPARE(recorder_.errors, QStringList{QStringLiteral("Step failed.")});
        QCOMPARE(stoppedWhenShown, std::vector<bool>{true});
        QCOMPARE(c.ups(), 3);

        // The release that follows the box does not click again.
        QTest::mouseRelease(&c.w, Qt::LeftButton, {}, kUp);
        QTest::qWait(40);
        QCOMPARE(c.ups(), 3);
        QCOMPARE(recorder_.errors.size(), 1);

        // The button works again afterwards.
        QTest::mouseClick(&c.w, Qt::LeftButton, {}, kUp);
        // The fourth click no longer meets the count of 3, so the handler returns normally.
        QCOMPARE(c.ups(), 4);
        QCOMPARE(recorder_.errors.size(), 1);
    }

    void throwingReleaseClickIsReportedOnce() {
        Counted c;
        c.w.SetRepeatTiming(30, 10);
        Guard(c.w, &TSpinButton::DownClick,
              [] { throw std::runtime_error("Invalid floating point operation"); });
        QTest::mouseClick(&c.w, Qt::LeftButton, {}, kDown);
        // Longer than the 30 ms first delay, so a timer left running by the failed click would
        // produce a second report.
        QTest::qWait(80);
        QCOMPARE(c.downs(), 1);
        QCOMPARE(recorder_.errors, QStringList{QStringLiteral("Invalid floating point operation.")});
        QCOMPARE(c.w.HeldArrow(), Arrow::None);
    }

    void neverTakesFocusAndHasFixedSize() {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* spin = new TSpinButton(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(spin);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
        // focusWidget() gives the window's own focus child, so the check does not depend on the
        // window being the active one.
        QCOMPARE(window.focusWidget(), edit);

        QCOMPARE(spin->focusPolicy(), Qt::NoFocus);
        QCOMPARE(spin->size(), QSize(20, 25));
        QCOMPARE(spin->minimumSize(), QSize(20, 25));
        QCOMPARE(spin->maximumSize(), QSize(20, 25));
        QCOMPARE(spin->sizeHint(), QSize(20, 25));

        QTest::mouseClick(spin, Qt::LeftButton, {}, kUp);
        QCOMPARE(window.focusWidget(), edit);
    }

    void paintsCentredTrianglesAndTheSunkenHalf() {
        Counted c;
        // A delay of 100 seconds keeps repeats from firing while the pictures are taken.
        c.w.SetRepeatTiming(100000, 100000);
        QVERIFY(QTest::qWaitForWindowExposed(&c.w));
        const QImage idle = c.w.grab().toImage();
        QCOMPARE(idle.size(), QSize(20, 25));

        for (const bool up : {true, false}) {
            const QRect half = up ? QRect(0, 0, 20, 12) : QRect(0, 12, 20, 13);
            const Box b = BlackBox(idle, half);
            QVERIFY2(b.count > 0, up ? "up" : "down");
            QCOMPARE(b.right - b.left + 1, 9);
            QCOMPARE(b.bottom - b.top + 1, 6);
            // The margins may differ by one pixel because 20 - 9 = 11 cannot be halved: 5 on one
            // side, 6 on the other. The lower half has the same remainder in height, 13 - 6 = 7.
            QVERIFY(std::abs((b.left - half.left()) - (half.right() - b.right)) <= 1);
            QVERIFY(std::abs((b.top - half.top()) - (half.bottom() - b.bottom)) <= 1);
            // The apex row is the narrow one: up points up, down points down.
            const int apex = BlackInRow(idle, up ? b.top : b.bottom);
            const int base = BlackInRow(idle, up ? b.bottom : b.top);
            QCOMPARE(apex, 1);
            QCOMPARE(base, 9);
        }

        QTest::mousePress(&c.w, Qt::LeftButton, {}, kUp);
        const QImage pressed = c.w.grab().toImage();
        QVERIFY(Half(pressed, true) != Half(idle, true));
        QCOMPARE(Half(pressed, false), Half(idle, false));
        const Box b = BlackBox(pressed, QRect(0, 0, 20, 12));
        QCOMPARE(b.right - b.left + 1, 9);
        QCOMPARE(b.bottom - b.top + 1, 6);

        QTest::mouseMove(&c.w, kOutside);
        // Moving off must restore the idle picture pixel for pixel, although the button is still
        // held.
        QCOMPARE(c.w.grab().toImage(), idle);
        QTest::mouseRelease(&c.w, Qt::LeftButton, {}, kOutside);
        QCOMPARE(c.w.grab().toImage(), idle);
    }
};

QTEST_MAIN(TestSpinButton)
#include "test_spinbutton.moc"
