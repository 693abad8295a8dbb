// SPDX-License-Identifier: MIT
// The track bar's tick marks and the spin buttons' arrows follow the palette: unchanged on the
// standard one (the README's screenshot of the Tune page), readable on a dark one, dimmed when
// disabled. The schematic keeps its own black on white.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <memory>

#include "Palettes.h"
#include "SpinButton.h"
#include "Vardin1.h"
#include "WindowFixture.h"

namespace {

// Pixels of area that stand out by at least 3:1 from the background of their row (the colour
// at the area's right edge, which no mark reaches), and the rows they lie on.
struct Marks {
    int pixels = 0;
    int rows = 0;
};
Marks ReadableMarks(const QImage& image, const QRect& area) {
    Marks m;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb background = image.pixel(area.right(), y);
        bool row = false;
        for (int x = area.left(); x < area.right(); ++x) {
            if (Contrast(QColor(image.pixel(x, y)), QColor(background)) >= 3.0) {
                ++m.pixels;
                row = true;
            }
        }
        m.rows += row;
    }
    return m;
}

QString Differences(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) return QStringLiteral("sizes differ");
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("(%1,%2) is %3, was %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
    return QString();
}

}  // namespace

class PaletteTest : public WindowFixture {
    Q_OBJECT

public:
    PaletteTest() : WindowFixture(Start::NoWindow) {}

private:
    QPalette standard = QApplication::palette();

    // A window made under the application's palette of the moment, its Tune page in front.
    void Open() {
        NewWindow();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        ShowPage(form->Tune);
        QCOMPARE(form->PageControl1->currentWidget(), form->Tune);
    }
    QRect InWindow(const QWidget* w) const { return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()); }
    QImage Shown() const { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The tick strip right of the groove, up to the track bar's right edge.
    QRect TickStrip() const {
        const QRect r = InWindow(form->FineTune);
        const int tick = form->FineTune->style()->pixelMetric(QStyle::PM_SliderTickmarkOffset);
        return QRect(r.right() - tick, r.top(), tick + 1, r.height());
    }
    // Each half of a spin button, inside the bevel.
    QRect Half(const TSpinButton* spin, bool up) const {
        const QRect r = InWindow(spin);
        const int split = r.height() / 2;
        return (up ? QRect(r.left(), r.top(), r.width(), split)
                   : QRect(r.left(), r.top() + split, r.width(), r.height() - split))
            .adjusted(2, 2, -2, -2);
    }

private slots:
    void cleanup() {
        WindowFixture::cleanup();
        QApplication::setPalette(standard);
    }

    // On the standard palette the track bar and the spin buttons look as in the README's
    // screenshot of the Tune page, pixel for pixel (same steps: the lower resistor selected,
    // the track bar one step down).
    void standardPaletteKeepsTheScreenshot() {
        const QImage screenshot(QStringLiteral(VARDIN_SOURCE_DIR "/docs/screenshot-tune.png"));
        QVERIFY(!screenshot.isNull());
        Open();
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(25, 150));
        form->FineTune->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(form->W.ParSel, Divider::Selection::Lower);
        const QImage shown = Shown();
        const QImage expected = screenshot.convertToFormat(QImage::Format_RGB32);
        for (const QWidget* w :
             {static_cast<const QWidget*>(form->FineTune), static_cast<const QWidget*>(form->truspin),
              static_cast<const QWidget*>(form->trlspin), static_cast<const QWidget*>(form->Image1)}) {
            const QRect r = InWindow(w);
            const QString diff = Differences(shown.copy(r), expected.copy(r));
            QVERIFY2(diff.isEmpty(), qPrintable(w->objectName() + QStringLiteral(": ") + diff));
        }
        QCOMPARE(ReadableMarks(shown, Half(form->truspin, true)).pixels, 30);  // black triangles
    }

    // On a dark palette every tick mark (one per position, 0 to 10) and every pixel of the
    // arrows (9 x 6 triangles of 30 pixels) stand out from their background by 3:1 or more.
    void darkPaletteIsReadable() {
        QApplication::setPalette(DarkPalette());
        Open();
        const QImage shown = Shown();
        const Marks ticks = ReadableMarks(shown, TickStrip());
        QCOMPARE(ticks.rows, form->FineTune->maximum() - form->FineTune->minimum() + 1);
        for (const TSpinButton* spin : {form->truspin, form->trlspin}) {
            for (bool up : {true, false}) {
                const Marks arrow = ReadableMarks(shown, Half(spin, up));
                QCOMPARE(arrow.pixels, 30);
                QCOMPARE(arrow.rows, 6);
            }
        }
        // The schematic stays black on white.
        const QImage picture = shown.copy(InWindow(form->Image1));
        QCOMPARE(picture.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(25, 10), qRgb(0, 0, 0));
    }

    // With the keyboard focus the track bar keeps the style's focus cue, its ticks included.
    void keyboardFocusKeepsTheStylesCue() {
        Open();
        const QImage unfocused = Shown().copy(TickStrip());
        form->FTHigh->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form->FTHigh, Qt::Key_Tab);
        QVERIFY(form->FineTune->hasFocus());
        QVERIFY(Shown().copy(TickStrip()) != unfocused);
    }

    // Disabled, the ticks and arrows take the palette's disabled colours: dimmer than enabled.
    void disabledIsDimmed() {
        Open();
        const QImage enabled = Shown();
        form->FineTune->setEnabled(false);
        form->truspin->setEnabled(false);
        const QImage disabled = Shown();
        const auto darkest = [](const QImage& image, const QRect& area) {
            double lowest = 1.0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    lowest = std::min(lowest, Luminance(QColor(image.pixel(x, y))));
            return lowest;
        };
        QVERIFY(darkest(disabled, TickStrip()) > darkest(enabled, TickStrip()));
        QVERIFY(darkest(disabled, Half(form->truspin, true)) > darkest(enabled, Half(form->truspin, true)));
        QCOMPARE(disabled.copy(InWindow(form->trlspin)), enabled.copy(InWindow(form->trlspin)));
    }
};

QTEST_MAIN(PaletteTest)
#include "test_palette.moc"
