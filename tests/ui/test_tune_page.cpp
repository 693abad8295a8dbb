// SPDX-License-Identifier: MIT
// The Tune page: resistor selection on the schematic, the parallel ladder, the page
// switch, fine tuning and the spin buttons, driven through real widgets.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "Convert.h"
#include "Extended.h"
#include "Resistor.h"
#include "Series.h"
#include "SpinButton.h"
#include "Vardin1.h"
#include "WindowFixture.h"

namespace {

const QString kDivByZero = QStringLiteral("Floating point division by zero.");
const QString kInvalidOp = QStringLiteral("Invalid floating point operation.");
const QString kZeroText = QStringLiteral("0.000000");  // FloatToEng(3, 8) of 0
// The image's tool tip. It is set on entering the Tune page, stays on the About page and is
// removed on the AutoFit page.
const QString kImageHint = QStringLiteral("Select which resistor to parallel");

// Y inside the upper and the lower resistor's band.
constexpr int kUpperY = 50;
// The bands that react are rows 31 to 69 and 131 to 169, so 50 and 150 are their middles.
constexpr int kLowerY = 150;

// Stops the whole run when a picture is missing, since a null image would only produce misleading
// differences later. The conversion to RGB32 makes pixel() return opaque values.
QImage LoadReference(const char* name) {
    const QString path = QFINDTESTDATA(QStringLiteral("data/schematic-%1.png").arg(QLatin1String(name)));
    const QImage image(path);
    if (image.isNull()) qFatal("no schematic picture '%s' at '%s'", name, qPrintable(path));
    return image.convertToFormat(QImage::Format_RGB32);
}

// The schematic as reviewed, by selection: tests/ui/data/schematic-{none,lower,upper}.png.
QImage Reference(int selection) {
    // Loaded once, on the first call. The order matches the numbers of the selection: 0 none, 1
    // lower, 2 upper.
    static const QImage kPictures[] = {LoadReference("none"), LoadReference("lower"), LoadReference("upper")};
    return kPictures[selection];
}

// The first few pixels of area where the two pictures differ; empty when they agree.
QString Differences(const QImage& actual, const QImage& expected, const QRect& area) {
    // Sizes are compared first because the loop reads the same coordinates in both pictures.
    if (actual.size() != expected.size()) {
        return QStringLiteral("size %1x%2").arg(actual.width()).arg(actual.height());
    }
    QStringList out;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Notes at most eight pixels to keep the message readable. A red pixel at the origin
            // starts as "(0,0) ffff0000 want", in hexadecimal with alpha first.
            if (actual.pixel(x, y) != expected.pixel(x, y) && out.size() < 8) {
                out << QStringLiteral("(%1,%2) %3 want %4")
                           .arg(x)
                           .arg(y)
                           .arg(actual.pixel(x, y), 8, 16)
                           .arg(expected.pixel(x, y), 8, 16);
            }
        }
    }
    return out.join(QStringLiteral("; "));
}

const QRect kWholePicture(0, 0, 50, 200);
const QRect kCleared(0, 0, 49, 199);  // columns 0..48, rows 0..198

}  // namespace

// Follows the path a user takes: choose a series on AutoFit, switch to Tune, click a resistor in
// the schematic, move the track bar, step with the spin buttons. The click sets the track bar's
// maximum, toggles ParSel, redraws the picture, sets ParLow and ParHigh and builds ParTable; the
// track bar then picks ParR from that table. Tests compare the widgets with the working values in
// form->W and with the reported errors. Many of them expect design texts such as "FTLow", so they
// rely on a newly made window.
class TunePageTest : public WindowFixture {
    Q_OBJECT

private:
    // Tune -> About -> Tune: the page switch reads the Tune page's fields again.
    void ReenterTune() {
        // Goes by About and not by AutoFit, because showing AutoFit clears the selection.
        ShowPage(form->AboutSheet);
        ShowPage(form->Tune);
    }
    void ClickImage(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(form->Image1, button, {}, QPoint(x, y));
    }
    // Column 25 is the middle of the 50 pixel wide image.
    void ClickImage(int y) { ClickImage(25, y); }
    // The series chosen on the AutoFit page with the keyboard, as a user would.
    void SelectSeries(int index) {
        // The guards stop the loops when the box does not react to keys. Four presses are enough:
        // the longest way in these tests is three, from index 2 to 5. Nothing here checks that the
        // series was reached, so tests that depend on it compare W.Reihe.
        if (form->PageControl1->currentWidget() != form->AutoFit) ShowPage(form->AutoFit);
        form->ReiheSel->setFocus();
        for (int guard = 0; guard < 4 && form->ReiheSel->currentIndex() > index; ++guard)
            QTest::keyClick(form->ReiheSel, Qt::Key_Up);
        for (int guard = 0; guard < 4 && form->ReiheSel->currentIndex() < index; ++guard)
            QTest::keyClick(form->ReiheSel, Qt::Key_Down);
    }
    // Arrow keys on the track bar: Down moves the thumb down, to higher positions.
    void MoveTrackBar(int position) {
        // Sends one key per position, so every step runs the update as it does for a user. If the
        // thumb is already at the position, no key is sent and no update runs. Sixty presses cover
        // the 24 positions of E24 but not the ladders of E96 and E192.
        for (int guard = 0; guard < 60 && form->FineTune->value() < position; ++guard)
            QTest::keyClick(form->FineTune, Qt::Key_Down);
        for (int guard = 0; guard < 60 && form->FineTune->value() > position; ++guard)
            QTest::keyClick(form->FineTune, Qt::Key_Up);
    }
    // The image's area of what the window system shows of the window.
    QImage Shown() const {
        // Reads the picture back from the screen rather than from the widget, so it shows whether
        // a repaint really happened. The offset is that of the image within the window.
        const QPoint at = form->Image1->mapTo(form.get(), QPoint(0, 0));
        return form->screen()
            ->grabWindow(form->winId(), at.x(), at.y(), 50, 200)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The middle column, with rows 6 and 18 in the upper and the lower half of the button.
    static QPoint Arrow(bool up) { return up ? QPoint(10, 6) : QPoint(10, 18); }
    void ClickSpin(TSpinButton* spin, bool up) { Click(spin, Arrow(up)); }
    TRadioButton* AutoFitRadio(const QString& name) {
        // Any name other than "uh" or "ul" means the tap voltage.
        return name == "uh" ? form->uhvar : name == "ul" ? form->ulvar : form->umvar;
    }
    QLineEdit* VoltageEdit(const QString& name) {
        return name == "uh" ? form->tuhedit : name == "ul" ? form->tuledit : form->tumedit;
    }

private slots:
    // ------------------------------------------------------------ ladder and bounds

    void ladder_data() {
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("ru");
        QTest::addColumn<QString>("rl");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("selection");
        QTest::addColumn<float>("parLow");
        QTest::addColumn<float>("parHigh");
        QTest::addColumn<QString>("ftLow");
        QTest::addColumn<QString>("ftHigh");
        QTest::addColumn<QList<double>>("entries");
        QTest::addColumn<QString>("lowestText");

        // The bounds are 10 and 100 times the selected resistor: 1000 gives 10000 and 100000. The
        // ladder covers that decade downwards with both ends, so E6 has 7 entries, E12 13 and E24
        // 25.
        QTest::newRow("E6 lower 1000")
            << 0 << "1000"
            << "1000" << kLowerY << 1 << 10000.0f << 100000.0f << " 10.000k"
            << "100.000k" << QList<double>{100000, 68000, 47000, 33000, 22000, 15000, 10000} << " 10.000k";
        QTest::newRow("E12 upper 2200")
            << 1 << "2200"
            << "1000" << kUpperY << 2 << 22000.0f << 220000.0f << " 22.000k"
            << "220.000k" << QList<double>{220000, 180000, 150000, 120000, 100000, 82000, 68000,
                                           56000,  47000,  39000,  33000,  27000,  22000}
            << " 22.000k";
        // Not a series value: the ladder starts at its rounded value, so entry 0 is not ParHigh.
        QTest::newRow("E24 lower 1234")
            << 2 << "1000"
            << "1234" << 169 << 1 << 12340.0f << 123400.0f << " 12.340k"
            << "123.400k" << QList<double>{120000, 110000, 100000, 91000, 82000, 75000, 68000, 62000, 56000,
                                           51000,  47000,  43000,  39000, 36000, 33000, 30000, 27000, 24000,
                                           22000,  20000,  18000,  16000, 15000, 13000, 12000}
            << " 12.000k";
    }
    void ladder() {
        QFETCH(int, series);
        QFETCH(QString, ru);
        QFETCH(QString, rl);
        QFETCH(int, y);
        QFETCH(int, selection);
        QFETCH(float, parLow);
        QFETCH(float, parHigh);
        QFETCH(QString, ftLow);
        QFETCH(QString, ftHigh);
        QFETCH(QList<double>, entries);
        QFETCH(QString, lowestText);

        // Comes first, because the series box is on the AutoFit page and the ladder is built from
        // the series in force at the click.
        SelectSeries(series);
        QCOMPARE(form->W.Reihe, std::uint8_t(series));
        ShowPage(form->Tune);
        SetText(form->truedit, ru);
        SetText(form->trledit, rl);
        // Typing alone does not change the working resistors. Entering the page again reads both
        // fields, so the click starts from the row's values.
        ReenterTune();
        ClickImage(y);

        QVERIFY2(recorder.errors.isEmpty(), qPrintable(recorder.errors.join("|")));
        QCOMPARE(int(form->W.ParSel), selection);
        // Positions count from 0, so 7 entries give a maximum of 6.
        QCOMPARE(form->FineTune->maximum(), entries.size() - 1);
        QCOMPARE(form->W.ParLow, parLow);
        QCOMPARE(form->W.ParHigh, parHigh);
        QCOMPARE(form->FTLow->text(), ftLow);
        QCOMPARE(form->FTHigh->text(), ftHigh);
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(form->W.ParTable[std::size_t(i)], float(entries[i]));
        }
        for (std::size_t i = std::size_t(entries.size()); i < form->W.ParTable.size(); ++i) {
            QCOMPARE(form->W.ParTable[i], 0.0f);  // above the maximum: left at zero
        }
        // The selection click refreshes neither display; on E6 the thumb was pulled from 10
        // to 6 before the ladder was built, so the update saw the empty ladder.
        QCOMPARE(form->FineTuneRes->text(), series == 0 ? kZeroText : QStringLiteral("FineTuneRes"));
        QCOMPARE(form->tuneresult->text(), series == 0 ? kZeroText : QStringLiteral("tuneresult"));

        // The thumb picks the entries, 0 at the top.
        const int last = int(entries.size()) - 1;
        // The ladder runs downwards: position 0 is the largest value and the last position the
        // smallest.
        MoveTrackBar(0);
        QCOMPARE(form->FineTune->value(), 0);
        QCOMPARE(form->W.ParR, float(entries[0]));
        MoveTrackBar(last);
        QCOMPARE(form->FineTune->value(), last);
        QCOMPARE(form->W.ParR, float(entries[last]));
        QCOMPARE(form->FineTuneRes->text(), lowestText);
        QVERIFY(recorder.errors.isEmpty());
    }

    // E48 to E192: the ladder is one decade of the series' members from ParLow rounded, M + 1
    // entries; the ticks thin out to stay apart. Back on E24 the entries above its maximum keep
    // what the longer ladder left in them.
    void tableSeriesLadder_data() {
        // One decade of a table series with both ends gives 49, 97 or 193 entries. The tick
        // interval grows with it, 1, 2 and 4, which leaves 48 intervals between ticks in each
        // case.
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("rl");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("tick");
        QTest::addColumn<float>("lowest");
        QTest::newRow("E48 1000") << 3 << "1000" << 48 << 1 << 10000.0f;
        QTest::newRow("E96 1000") << 4 << "1000" << 96 << 2 << 10000.0f;
        QTest::newRow("E192 1000") << 5 << "1000" << 192 << 4 << 10000.0f;
        // Ten times 1234 is 12340. The nearest E96 members are 12100 and 12400, so it becomes
        // 12400; E192 also has 12300, which is nearer still.
        QTest::newRow("E96 1234 rounds up") << 4 << "1234" << 96 << 2 << 12400.0f;
        QTest::newRow("E192 1234 rounds down") << 5 << "1234" << 192 << 4 << 12300.0f;
    }
    void tableSeriesLadder() {
        QFETCH(int, series);
        QFETCH(QString, rl);
        QFETCH(int, maximum);
        QFETCH(int, tick);
        QFETCH(float, lowest);

        SelectSeries(series);
        QCOMPARE(int(form->W.Reihe), series);
        ShowPage(form->Tune);
        SetText(form->trledit, rl);
        ReenterTune();
        ClickImage(kLowerY);
        QVERIFY2(recorder.errors.isEmpty(), qPrintable(recorder.errors.join("|")));
        QCOMPARE(form->FineTune->maximum(), maximum);
        QCOMPARE(form->FineTune->tickInterval(), tick);
        QCOMPARE(form->FineTune->singleStep(), 1);
        QCOMPARE(form->FineTune->pageStep(), 2);
        QCOMPARE(form->FineTune->geometry(), QRect(224, 0, 49, 201));

        // Members are taken in ascending order while the ladder descends, hence the mirrored index
        // below: at[0], the lowest, belongs at position maximum.
        const std::vector<float>& members = ESeries::Members(ESeries::IdOfReihe(std::uint8_t(series)));
        const auto at = std::find(members.begin(), members.end(), lowest);
        // Makes sure that at[0] to at[maximum] all exist before the loop reads them. It fails as
        // well when the lowest value is no member.
        QVERIFY(members.end() - at > maximum);
        const auto& table = form->W.ParTable;
        for (int i = 0; i <= maximum; ++i) QCOMPARE(table[std::size_t(maximum - i)], at[i]);
        QCOMPARE(table[0], 10 * lowest);  // one decade
        for (std::size_t i = std::size_t(maximum) + 1; i < table.size(); ++i) QCOMPARE(table[i], 0.0f);
        // Set directly, because MoveTrackBar's limit of 60 keys does not reach position 192.
        form->FineTune->setValue(maximum);
        QCOMPARE(form->W.ParR, lowest);

        // A real copy is needed: table is a reference to the working ladder, which the next click
        // overwrites.
        const auto before = table;
        SelectSeries(2);
        ShowPage(form->Tune);
        ClickImage(kLowerY);
        QVERIFY2(recorder.errors.isEmpty(), qPrintable(recorder.errors.join("|")));
        QCOMPARE(form->FineTune->maximum(), 24);
        // The thumb stood at the longer ladder's maximum and is pulled down to 24.
        QCOMPARE(form->FineTune->value(), 24);
        QCOMPARE(form->FineTune->tickInterval(), 1);
        for (std::size_t i = 25; i < table.size(); ++i) QCOMPARE(table[i], before[i]);
        // For 1234 the E24 ladder starts at 12000, the rounded value of 12340.
        QCOMPARE(table[24], rl == QLatin1String("1000") ? 10000.0f : 12000.0f);  // the E24 ladder's lowest
    }

    void trackBarBeforeSelection() {
        ShowPage(form->Tune);
        QTest::keyClick(form->FineTune, Qt::Key_Down);  // position 10 is the maximum
        QCOMPARE(form->FineTune->value(), 10);
        QTest::keyClick(form->FineTune, Qt::Key_Up);
        QCOMPARE(form->FineTune->value(), 9);
        // With no ladder built yet the thumb picks a zero, and without a selection the result is
        // zero too.
        QCOMPARE(form->FineTuneRes->text(), kZeroText);
        QCOMPARE(form->tuneresult->text(), kZeroText);
        QVERIFY(recorder.errors.isEmpty());
    }

    // ------------------------------------------------------------ tuned voltage

    void tunedVoltage_data() {
        QTest::addColumn<QString>("result");  // the AutoFit page's variable voltage
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("text");

        // With 10000 in parallel, 1000 becomes 909.09. For the tap this gives 5 x 909.09 / 1909.09
        // = 2.381 when the lower resistor is selected, and 5 x 1000 / 1909.09 = 2.619 when it is
        // the upper one.
        QTest::newRow("tap, lower") << "um" << kLowerY << "   2.381";
        QTest::newRow("tap, upper") << "um" << kUpperY << "   2.619";
        // The other cases solve the same divider for one end: the top is 2.5 x 1909.09 / 909.09 =
        // 5.250. The bottom is 2.5 V less the drop of 2.5 mA across 909.09 ohms, which leaves
        // 227.273 mV.
        QTest::newRow("top, lower") << "uh" << kLowerY << "   5.250";
        QTest::newRow("top, upper") << "uh" << kUpperY << "   4.773";
        QTest::newRow("bottom, lower") << "ul" << kLowerY << "227.273m";
        QTest::newRow("bottom, upper") << "ul" << kUpperY << "-250.000m";
    }
    void tunedVoltage() {
        QFETCH(QString, result);
        QFETCH(int, y);
        QFETCH(QString, text);

        // 5 V top, 2.5 V tap, 0 V bottom, 1000 / 1000 ohms, parallel 10000 ohms.
        SetText(form->UMEdit, "2.5");
        // Chosen on the AutoFit page; the switch to Tune carries the choice over to that page's
        // own radio buttons.
        ClickRadio(AutoFitRadio(result));
        ShowPage(form->Tune);
        QVERIFY(AutoFitRadio(result)->isChecked());
        ClickImage(y);
        // Position 24 is the last of the E24 ladder and holds 10 x 1000 = 10000.
        MoveTrackBar(24);
        QCOMPARE(form->FineTune->value(), 24);
        QCOMPARE(form->W.ParR, 10000.0f);
        QCOMPARE(form->FineTuneRes->text(), QStringLiteral(" 10.000k"));
        QCOMPARE(form->tuneresult->text(), text);
        // The result box stands in for the voltage being computed, so it sits at the height of
        // that voltage's field.
        QCOMPARE(form->tuneresult->y(), VoltageEdit(result)->y());
        QVERIFY(recorder.errors.isEmpty());
    }

    // Choosing the result voltage on the Tune page moves the result box, keeps its text.
    void resultRadios() {
        ShowPage(form->Tune);
        ClickImage(kLowerY);
        MoveTrackBar(24);
        QCOMPARE(form->tuneresult->text(), QStringLiteral("   2.381"));

        // Every change from one checked button to another: each handler unchecks both others.
        const struct {
            TRadioButton* radio;
            QLineEdit* edit;
            float* value;
        } steps[] = {
            {form->tuhvar, form->tuhedit, &form->W.Uh}, {form->tulvar, form->tuledit, &form->W.Ul},
            {form->tumvar, form->tumedit, &form->W.Um}, {form->tulvar, form->tuledit, &form->W.Ul},
            {form->tuhvar, form->tuhedit, &form->W.Uh}, {form->tumvar, form->tumedit, &form->W.Um},
        };
        float typed = 7.0f;
        for (const auto& s : steps) {
            // Each step types a new number, 8, 9, 10 and so on, so a handler that read another
            // button's field would store a wrong value.
            SetText(s.edit, QString::number(double(++typed)));
            ClickRadio(s.radio);
            for (TRadioButton* r : {form->tuhvar, form->tumvar, form->tulvar})
                QCOMPARE(r->isChecked(), r == s.radio);
            QCOMPARE(*s.value, typed);  // its own field is read
            QCOMPARE(form->tuneresult->y(), s.edit->y());
            QCOMPARE(form->tuneresult->x(), 128);
            QCOMPARE(form->tuneresult->text(), QStringLiteral("   2.381"));
        }
        const float um = form->W.Um;

        // A click on the checked one runs nothing: its malformed field is not read.
        SetText(form->tumedit, "abc");
        ClickRadio(form->tumvar);
        QVERIFY(form->tumvar->isChecked());
        QVERIFY(recorder.errors.isEmpty());
        QCOMPARE(form->W.Um, um);
    }

    // ------------------------------------------------------------ selection click

    void bandEdges_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("selection");

        // Columns 0 and 49 are the outermost of the image. The rows take each band's first and
        // last row and the rows just beyond them, 30 and 70, 130 and 170.
        for (int x : {0, 49}) {
            const QByteArray at = " x=" + QByteArray::number(x);
            for (int y : {0, 30, 70, 100, 130, 170, 199})
                QTest::newRow(("none y=" + QByteArray::number(y) + at).constData())
                    << x << y << int(Qt::LeftButton) << 0;
            for (int y : {31, 69})
                QTest::newRow(("upper y=" + QByteArray::number(y) + at).constData())
                    << x << y << int(Qt::LeftButton) << 2;
            for (int y : {131, 169})
                QTest::newRow(("lower y=" + QByteArray::number(y) + at).constData())
                    << x << y << int(Qt::LeftButton) << 1;
        }
        // The schematic reacts to every mouse button alike, unlike the spin buttons, which take
        // only the left one.
        QTest::newRow("right button") << 25 << 150 << int(Qt::RightButton) << 1;
        QTest::newRow("middle button") << 25 << 50 << int(Qt::MiddleButton) << 2;
    }
    void bandEdges() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, button);
        QFETCH(int, selection);

        ShowPage(form->Tune);
        ClickImage(kLowerY);  // select and deselect: the ladder now has a positive ParLow
        // Without this preparation, a click between the bands would report a division by zero,
        // because the ladder would be built from a ParLow of 0.
        ClickImage(kLowerY);
        QCOMPARE(form->W.ParSel, Divider::Selection::None);

        ClickImage(x, y, Qt::MouseButton(button));
        QCOMPARE(int(form->W.ParSel), selection);
        QCOMPARE(Differences(form->Image1->Picture, Reference(selection), kWholePicture), QString());
        QVERIFY(recorder.errors.isEmpty());
    }

    void toggleRules_data() {
        QTest::addColumn<QList<int>>("ys");
        QTest::addColumn<QList<int>>("selections");

        // While one resistor is selected, a click on the other does not switch over. The selected
        // one has to be clicked off first, which is why the sequences that change sides pass
        // through 0.
        QTest::newRow("lower, then upper keeps lower") << QList<int>{150, 50} << QList<int>{1, 1};
        QTest::newRow("upper, then lower keeps upper") << QList<int>{50, 150} << QList<int>{2, 2};
        QTest::newRow("lower over 0 to upper") << QList<int>{150, 150, 50} << QList<int>{1, 0, 2};
        QTest::newRow("upper over 0 to lower") << QList<int>{50, 50, 150} << QList<int>{2, 0, 1};
        // Row 100 lies between the bands and keeps the selection, as does the upper band here; the
        // last click on the lower band switches it off.
        QTest::newRow("between keeps") << QList<int>{150, 100, 50, 150} << QList<int>{1, 1, 1, 0};
    }
    void toggleRules() {
        QFETCH(QList<int>, ys);
        QFETCH(QList<int>, selections);

        ShowPage(form->Tune);
        for (int i = 0; i < ys.size(); ++i) {
            ClickImage(ys[i]);
            QCOMPARE(int(form->W.ParSel), selections[i]);
            QCOMPARE(Differences(form->Image1->Picture, Reference(selections[i]), kWholePicture), QString());
        }
        QVERIFY(recorder.errors.isEmpty());
    }

    // A click that leaves the lower resistor selected sets the bounds and the ladder again
    // from the working Rl, and redraws.
    void reselectRefreshes_data() {
        QTest::addColumn<int>("y");
        QTest::newRow("between") << 100;
        QTest::newRow("upper resistor") << kUpperY;
    }
    void reselectRefreshes() {
        QFETCH(int, y);
        ShowPage(form->Tune);
        ClickImage(kLowerY);
        ClickSpin(form->trlspin, true);  // Rl 1000 -> 1100, ladder untouched
        QCOMPARE(form->trledit->text(), QStringLiteral("1100"));
        // Stepping the resistor changes Rl only. The ladder stays at the old 10 x 1000 until the
        // image is clicked.
        QCOMPARE(form->W.ParTable[24], 10000.0f);
        // A red mark inside the area that drawing clears: if it is gone after the click, the
        // picture was really drawn again.
        form->Image1->Picture.setPixel(0, 0, qRgb(255, 0, 0));

        ClickImage(y);
        QCOMPARE(form->W.ParSel, Divider::Selection::Lower);
        // Now ten times the stepped value, 10 x 1100.
        QCOMPARE(form->W.ParLow, 11000.0f);
        QCOMPARE(form->W.ParHigh, 110000.0f);
        QCOMPARE(form->FTLow->text(), QStringLiteral(" 11.000k"));
        QCOMPARE(form->FTHigh->text(), QStringLiteral("110.000k"));
        QCOMPARE(form->W.ParTable[24], 11000.0f);
        QCOMPARE(form->W.ParTable[0], 110000.0f);
        QCOMPARE(Differences(form->Image1->Picture, Reference(1), kWholePicture), QString());
        QVERIFY(recorder.errors.isEmpty());
    }

    // Through the window system a double click arrives as press, release, double click,
    // release: two presses for the image.
    void doubleClickSelectsAndDeselects() {
        ShowPage(form->Tune);
        int presses = 0;
        connect(form->Image1, &TImage::MouseDown, form.get(), [&] { ++presses; });
        QWindow* window = form->windowHandle();
        QVERIFY(window != nullptr);
        // Sent to the window and not to the image, so that Qt produces the full series of events a
        // real double click causes.
        QTest::mouseDClick(window, Qt::LeftButton, {}, form->Image1->mapTo(form.get(), QPoint(25, kLowerY)));
        QCOMPARE(presses, 2);
        // The first press selects and the second switches the selection off again. The bounds
        // below remain as the trace of the first.
        QCOMPARE(form->W.ParSel, Divider::Selection::None);
        QCOMPARE(form->W.ParLow, 10000.0f);  // the first press selected the lower resistor
        QCOMPARE(form->FTLow->text(), QStringLiteral(" 10.000k"));
        QCOMPARE(Differences(form->Image1->Picture, Reference(0), kWholePicture), QString());
        QVERIFY(recorder.errors.isEmpty());

        // A double-click event delivered on its own is one press as well.
        QTest::mouseDClick(form->Image1, Qt::LeftButton, {}, QPoint(25, kUpperY));
        QCOMPARE(presses, 3);
        QCOMPARE(form->W.ParSel, Divider::Selection::Upper);
    }

    void clicksOffTheTunePage() {
        // AutoFit in front: nothing, not even the ladder of zeros and its error.
        for (int y : {kLowerY, kUpperY, 100}) ClickImage(y);
        QCOMPARE(form->W.ParSel, Divider::Selection::None);
        // The design values, which also shows that the maximum was not adapted to the series.
        QCOMPARE(form->FineTune->maximum(), 10);
        QCOMPARE(form->FineTune->value(), 10);
        QCOMPARE(form->FTLow->text(), QStringLiteral("FTLow"));
        QCOMPARE(form->W.ParLow, 0.0f);

        // About in front keeps the selection made on the Tune page.
        SelectSeries(0);
        ShowPage(form->Tune);
        ClickImage(kLowerY);
        QCOMPARE(form->FineTune->maximum(), 6);
        SelectSeries(2);
        ShowPage(form->Tune);
        ClickImage(kUpperY);
        QCOMPARE(form->FineTune->maximum(), 24);
        ShowPage(form->AboutSheet);
        form->Image1->Picture.setPixel(0, 0, qRgb(255, 0, 0));
        // None of these rows may act, neither to switch the upper resistor off nor to build the
        // ladder again.
        for (int y : {kUpperY, kLowerY, 100}) ClickImage(y);
        QCOMPARE(form->W.ParSel, Divider::Selection::Upper);
        QCOMPARE(form->FineTune->maximum(), 24);
        QCOMPARE(form->Image1->Picture.pixel(0, 0), qRgb(255, 0, 0));  // not redrawn
        QVERIFY(recorder.errors.isEmpty());
    }

    // ------------------------------------------------------------ page switch

    void pageRoundTrips() {
        QVERIFY(form->Image1->toolTip().isEmpty());
        ShowPage(form->Tune);
        QCOMPARE(form->Image1->toolTip(), kImageHint);
        ClickImage(kUpperY);
        QCOMPARE(form->W.ParSel, Divider::Selection::Upper);
        // A copy, so the later comparisons notice any change to the ladder.
        const auto ladder = form->W.ParTable;

        ShowPage(form->AboutSheet);
        QCOMPARE(form->W.ParSel, Divider::Selection::Upper);
        QCOMPARE(form->Image1->toolTip(), kImageHint);
        ShowPage(form->Tune);
        QCOMPARE(form->W.ParSel, Divider::Selection::Upper);
        QCOMPARE(Differences(form->Image1->Picture, Reference(2), kWholePicture), QString());
        QVERIFY(form->W.ParTable == ladder);

        ShowPage(form->AutoFit);
        // Going back to AutoFit drops the selection, whereas About, tried above, keeps it.
        QCOMPARE(form->W.ParSel, Divider::Selection::None);
        QCOMPARE(Differences(form->Image1->Picture, Reference(0), kWholePicture), QString());
        QVERIFY(form->Image1->toolTip().isEmpty());
        QVERIFY(form->W.ParTable == ladder);  // the ladder stays until the next click
        QCOMPARE(form->W.ParLow, 10000.0f);

        ShowPage(form->Tune);
        QCOMPARE(form->Image1->toolTip(), kImageHint);
        QCOMPARE(form->W.ParSel, Divider::Selection::None);
        QVERIFY(recorder.errors.isEmpty());
    }

    void pageSwitchCopiesAndNormalises() {
        // The three texts are valid numbers in unusual spelling. They show that the voltages are
        // copied as text, blank and exponent included, while the working values receive the parsed
        // numbers.
        SetText(form->UHEdit, " 12.50");
        SetText(form->UMEdit, "6.0e0");
        SetText(form->ULEdit, "-1.00");
        ShowPage(form->Tune);
        QCOMPARE(form->truedit->text(), QStringLiteral("1000"));
        QCOMPARE(form->tuhedit->text(), QStringLiteral(" 12.50"));
        QCOMPARE(form->tumedit->text(), QStringLiteral("6.0e0"));
        QCOMPARE(form->tuledit->text(), QStringLiteral("-1.00"));
        QCOMPARE(form->W.Uh, 12.5f);
        QCOMPARE(form->W.Um, 6.0f);
        QCOMPARE(form->W.Ul, -1.0f);

        SetText(form->truedit, "1e3");
        SetText(form->trledit, " 4.7 ");
        ReenterTune();
        QCOMPARE(form->truedit->text(), QStringLiteral("1000"));
        // The text is written back from the stored single precision value. The single nearest to
        // 4.7 is 4.699999809265137, shown here with 15 digits. The blanks typed around the number
        // are accepted and disappear.
        QCOMPARE(form->trledit->text(), QStringLiteral("4.69999980926514"));
        QCOMPARE(form->W.Ru, 1000.0f);
        QCOMPARE(form->W.Rl, 4.7f);
        // Read-only results keep their design texts.
        QCOMPARE(form->FineTuneRes->text(), QStringLiteral("FineTuneRes"));
        QCOMPARE(form->tuneresult->text(), QStringLiteral("tuneresult"));
        QVERIFY(recorder.errors.isEmpty());
    }

    void pageSwitchRadios_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("tap, then top") << "um"
                                       << "uh";
        QTest::newRow("top, then bottom") << "uh"
                                          << "ul";
        QTest::newRow("bottom, then tap") << "ul"
                                          << "um";
        QTest::newRow("top, then top") << "uh"
                                       << "uh";
    }
    void pageSwitchRadios() {
        QFETCH(QString, first);
        QFETCH(QString, second);

        // The design caption. The first switch to Tune replaces it with "var" on all three
        // buttons.
        QCOMPARE(form->tuhvar->text(), QStringLiteral("tuhvar"));
        for (const QString& choice : {first, second}) {
            // The second round starts on Tune, so it has to go back before AutoFit's radio button
            // can be clicked.
            if (form->PageControl1->currentWidget() != form->AutoFit) ShowPage(form->AutoFit);
            ClickRadio(AutoFitRadio(choice));
            QVERIFY(AutoFitRadio(choice)->isChecked());
            ShowPage(form->Tune);
            QCOMPARE(form->tuhvar->text(), QStringLiteral("var"));
            QCOMPARE(form->tumvar->text(), QStringLiteral("var"));
            QCOMPARE(form->tulvar->text(), QStringLiteral("var"));
            QCOMPARE(form->tuhvar->isChecked(), choice == "uh");
            QCOMPARE(form->tumvar->isChecked(), choice == "um");
            QCOMPARE(form->tulvar->isChecked(), choice == "ul");
            QCOMPARE(form->tuneresult->y(), VoltageEdit(choice)->y());
            // Checking a button during the switch moves the result box but computes nothing.
            QCOMPARE(form->tuneresult->text(), QStringLiteral("tuneresult"));
        }
        QVERIFY(recorder.errors.isEmpty());
    }

    // A malformed field ends the switch there; what came before stays done.
    void pageSwitchFaults_data() {
        QTest::addColumn<QString>("uh");
        QTest::addColumn<QString>("um");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("resultY");
        // What W.Uh holds after the fault: still 5 when the top voltage itself is malformed, the
        // new 6 when the switch fails only later.
        QTest::addColumn<float>("workingUh");
        // tuhvarClick reads the top voltage before it moves the result box.
        QTest::newRow("top voltage, in the radio handler")
            << "abc"
            << "1.275"
            << "'abc' is not a valid floating point value." << 88 << 5.0f;
        // The tap voltage fails in the final reads, after the top voltage.
        QTest::newRow("tap voltage, in the final reads")
            << "6"
            << "x"
            << "'x' is not a valid floating point value." << 0 << 6.0f;
    }
    void pageSwitchFaults() {
        QFETCH(QString, uh);
        QFETCH(QString, um);
        QFETCH(QString, message);
        QFETCH(int, resultY);
        QFETCH(float, workingUh);

        // Makes the top voltage the result, so the switch runs the handler that reads the top
        // field.
        ClickRadio(form->uhvar);  // reads 5.000 into Uh
        SetText(form->UHEdit, uh);
        SetText(form->UMEdit, um);
        SetText(form->ULEdit, "0.5");
        ShowPage(form->Tune);
        QCOMPARE(recorder.errors, QStringList{message});
        // Done before the failing field: hint, resistor texts, copies, captions, checks.
        QCOMPARE(form->Image1->toolTip(), kImageHint);
        QCOMPARE(form->W.Ru, 1000.0f);
        QCOMPARE(form->tuledit->text(), QStringLiteral("0.5"));
        QCOMPARE(form->tuhedit->text(), uh);
        QCOMPARE(form->tumedit->text(), um);
        QCOMPARE(form->tulvar->text(), QStringLiteral("var"));
        QVERIFY(form->tuhvar->isChecked());
        QVERIFY(!form->tumvar->isChecked());
        // Position 88 is where the box stood before, since the handler failed ahead of the move.
        // Position 0 shows that the handler finished.
        QCOMPARE(form->tuneresult->y(), resultY);
        QCOMPARE(form->W.Uh, workingUh);
        // Its text was copied to the Tune page, yet the number was not read: both faults end the
        // switch before the bottom voltage's turn.
        QCOMPARE(form->W.Ul, 0.0f);  // never read
    }

    void pageSwitchResistorFault() {
        ShowPage(form->Tune);
        SetText(form->truedit, "2e3");
        SetText(form->trledit, "q");
        ReenterTune();
        QCOMPARE(recorder.errors, QStringList{"'q' is not a valid floating point value."});
        // The upper resistor is read before the lower one, so its new value is stored although the
        // switch fails. The texts are written back only after both reads, which is why "2e3" stays
        // as typed.
        QCOMPARE(form->W.Ru, 2000.0f);                           // read
        QCOMPARE(form->truedit->text(), QStringLiteral("2e3"));  // not written back
        QCOMPARE(form->tuhvar->text(), QStringLiteral("var"));
    }

    // ------------------------------------------------------------ maximum pulled down

    void maximumPullDownUsesOldLadder() {
        ShowPage(form->Tune);
        ClickImage(kLowerY);  // E24 ladder 100000 .. 10000
        MoveTrackBar(20);
        QCOMPARE(form->FineTune->value(), 20);
        // Entry 20 of the E24 ladder, counted down from 100000.
        QCOMPARE(form->FineTuneRes->text(), QStringLiteral(" 15.000k"));

        SelectSeries(0);  // AutoFit resets the selection, the ladder stays
        ShowPage(form->Tune);
        ClickImage(kLowerY);
        QCOMPARE(form->FineTune->maximum(), 6);
        // Lowering the maximum from 24 to 6 forces the thumb from 20 to 6, and that move runs the
        // normal update before the new ladder exists.
        QCOMPARE(form->FineTune->value(), 6);
        QCOMPARE(form->W.ParR, 56000.0f);  // entry 6 of the E24 ladder
        QCOMPARE(form->FineTuneRes->text(), QStringLiteral(" 56.000k"));
        QCOMPARE(form->tuneresult->text(), kZeroText);  // nothing selected at that moment
        // The ladder is rebuilt afterwards, with no further update of the displays.
        QCOMPARE(form->W.ParSel, Divider::Selection::Lower);
        // The same position now holds 10000, while the display above still says 56.000k.
        QCOMPARE(form->W.ParTable[6], 10000.0f);
        QCOMPARE(form->W.ParTable[0], 100000.0f);
        QCOMPARE(form->W.ParTable[7], 51000.0f);  // above the maximum: left from E24
        QVERIFY(recorder.errors.isEmpty());

        // A maximum that does not pull the thumb runs no update.
        SelectSeries(2);
        ShowPage(form->Tune);
        ClickImage(kLowerY);
        QCOMPARE(form->FineTune->maximum(), 24);
        // The thumb already fits below 24, so it stays at 6 and nothing is recomputed.
        QCOMPARE(form->FineTune->value(), 6);
        QCOMPARE(form->FineTuneRes->text(), QStringLiteral(" 56.000k"));
    }

    // The pulled-down update reads the Tune page's resistor fields over the fixed value.
    void maximumPullDownRereadsFields() {
        SelectSeries(0);
        // Column 5 hits the check box's own square at the left end of the widget.
        Click(form->rlfix, QPoint(5, form->rlfix->height() / 2));
        QVERIFY(form->rlfix->isChecked());
        SetText(form->rledit, "2200");
        ShowPage(form->Tune);
        ClickImage(kLowerY);  // thumb 10 -> 6
        QCOMPARE(form->FineTuneRes->text(), kZeroText);
        // The click first takes over the fixed 2200. The thumb's move from 10 to 6 then reads the
        // Tune fields again, and the 1000 in trledit replaces it before the bounds are set.
        QCOMPARE(form->W.Rl, 1000.0f);
        QCOMPARE(form->W.ParLow, 10000.0f);
        QCOMPARE(form->FTLow->text(), QStringLiteral(" 10.000k"));
        // Without the pull-down the fixed value counts.
        ClickImage(kLowerY);
        ClickImage(kLowerY);
        // The two clicks switch the selection off and on again. The thumb is already at 6 and does
        // not move, so 2200 survives and gives 10 x 2200.
        QCOMPARE(form->W.ParLow, 22000.0f);
        QVERIFY(recorder.errors.isEmpty());
    }

    // ------------------------------------------------------------ fixed resistor

    void fixedResistorSetsBounds_data() {
        // A resistor fixed on AutoFit supplies the bounds itself: 2200 gives 22000 to 220000,
        // whatever the Tune page's field says.
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("value");
        QTest::addColumn<float>("parLow");
        QTest::addColumn<QString>("ftLow");
        QTest::addColumn<QString>("ftHigh");
        QTest::addColumn<QString>("stepped");
        QTest::newRow("rufix 2200") << true << "2200" << 22000.0f << " 22.000k"
                                    << "220.000k"
                                    << "2400";
        QTest::newRow("rlfix 3300") << false << "3300" << 33000.0f << " 33.000k"
                                    << "330.000k"
                                    << "3600";
    }
    void fixedResistorSetsBounds() {
        QFETCH(bool, upper);
        QFETCH(QString, value);
        QFETCH(float, parLow);
        QFETCH(QString, ftLow);
        QFETCH(QString, ftHigh);
        QFETCH(QString, stepped);

        QCheckBox* fix = upper ? form->rufix : form->rlfix;
        QLineEdit* fixedEdit = upper ? form->ruedit : form->rledit;
        QLineEdit* tuneEdit = upper ? form->truedit : form->trledit;
        TSpinButton* spin = upper ? form->truspin : form->trlspin;
        Click(fix, QPoint(5, fix->height() / 2));
        QVERIFY(fix->isChecked());
        SetText(fixedEdit, value);
        ShowPage(form->Tune);
        // A value that would show up at once if it were used: the bounds would start at 47000.
        SetText(tuneEdit, "4700");  // not read by the click
        ClickImage(upper ? kUpperY : kLowerY);
        QCOMPARE(form->W.ParLow, parLow);
        QCOMPARE(form->W.ParHigh, parLow * 10);
        QCOMPARE(form->FTLow->text(), ftLow);
        QCOMPARE(form->FTHigh->text(), ftHigh);
        QCOMPARE(form->W.ParTable[24], parLow);
        QCOMPARE(form->W.ParTable[0], parLow * 10);

        ClickSpin(spin, true);
        // The step also starts from the fixed value, which the click made the working one: 2200
        // goes to 2400, the next value of E24.
        QCOMPARE(tuneEdit->text(), stepped);
        QVERIFY(recorder.errors.isEmpty());
    }

    // ------------------------------------------------------------ spin buttons

    void spinSteps_data() {
        QTest::addColumn<int>("series");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("start");
        // One letter per click, u for the upper arrow and d for the lower; texts holds the field's
        // content after each of them.
        QTest::addColumn<QString>("arrows");
        QTest::addColumn<QStringList>("texts");

        QTest::newRow("E6 6800 up, down") << 0 << false << "6800"
                                          << "ud" << QStringList{"10000", "6800"};
        QTest::newRow("E6 1000 down, up") << 0 << true << "1000"
                                          << "du" << QStringList{"680", "1000"};
        QTest::newRow("E24 1000 down, up") << 2 << true << "1000"
                                           << "duu" << QStringList{"910", "1000", "1100"};
        // The single precision values nearest to 5.6 and 4.7, written with 15 digits.
        QTest::newRow("E12 4.7 up") << 1 << false << "4.7"
                                    << "ud" << QStringList{"5.59999990463257", "4.69999980926514"};
        QTest::newRow("E24 1234 off series") << 2 << true << "1234"
                                             << "u" << QStringList{"1300"};
        // Off the series, E24 goes from 1234 down to 1100 and passes over 1200. The table series
        // below stop at the adjacent member instead: 1234 gives 1240 upwards in E96 and 1230
        // downwards in E192.
        QTest::newRow("E24 1234 down") << 2 << false << "1234"
                                       << "d" << QStringList{"1100"};
        // The table series step by their members, across the decade's edge too.
        QTest::newRow("E48 9530 up, down, down") << 3 << false << "9530"
                                                 << "udd" << QStringList{"10000", "9530", "9090"};
        QTest::newRow("E96 1000 down, up, up") << 4 << true << "1000"
                                               << "duu" << QStringList{"976", "1000", "1020"};
        QTest::newRow("E192 10000 down, down, up, up")
            << 5 << false << "10000"
            << "dduu" << QStringList{"9880", "9760", "9880", "10000"};
        QTest::newRow("E96 1234 off series up") << 4 << true << "1234"
                                                << "u" << QStringList{"1240"};
        QTest::newRow("E192 1234 off series down") << 5 << false << "1234"
                                                   << "d" << QStringList{"1230"};
    }
    void spinSteps() {
        QFETCH(int, series);
        QFETCH(bool, upper);
        QFETCH(QString, start);
        QFETCH(QString, arrows);
        QFETCH(QStringList, texts);

        SelectSeries(series);
        ShowPage(form->Tune);
        QLineEdit* edit = upper ? form->truedit : form->trledit;
        SetText(edit, start);
        ReenterTune();
        ClickImage(upper ? kUpperY : kLowerY);
        // Taken after the selection click, so the comparisons at the end show what the spin clicks
        // alone change.
        const auto ladder = form->W.ParTable;
        const QString res = form->FineTuneRes->text();
        const QString result = form->tuneresult->text();
        for (int i = 0; i < arrows.size(); ++i) {
            ClickSpin(upper ? form->truspin : form->trlspin, arrows[i] == 'u');
            QCOMPARE(edit->text(), texts[i]);
            // Parses the text and stores it in single precision, the way the working value is
            // held. The comparison can therefore be exact even for 5.59999990463257.
            QCOMPARE(upper ? form->W.Ru : form->W.Rl,
                     Extended::Store(Convert::StrToFloat(texts[i].toStdString())));
        }
        // Nothing else is updated.
        QVERIFY(form->W.ParTable == ladder);
        QCOMPARE(form->FineTuneRes->text(), res);
        QCOMPARE(form->tuneresult->text(), result);
        QVERIFY(recorder.errors.isEmpty());
    }

    void spinStepsFromWorkingValue() {
        ShowPage(form->Tune);  // Ru 1000
        SetText(form->truedit, "3300");
        ClickSpin(form->truspin, true);
        // One step above the working 1000 and not above the 3300 just typed, because the field is
        // not read. The step then overwrites what was typed.
        QCOMPARE(form->truedit->text(), QStringLiteral("1100"));
        QCOMPARE(form->W.Ru, 1100.0f);
        SetText(form->trledit, "3300");
        ClickSpin(form->trlspin, false);
        QCOMPARE(form->trledit->text(), QStringLiteral("910"));
        QCOMPARE(form->W.Rl, 910.0f);
        QVERIFY(recorder.errors.isEmpty());
    }

    void spinFaults_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("message");
        // The error text depends on the value: zero fails with a division by zero in both
        // directions, the negative value with an invalid operation. In each case the field and the
        // working value must stay as they were.
        QTest::newRow("0 down") << "0" << false << kDivByZero;
        QTest::newRow("0 up") << "0" << true << kDivByZero;
        QTest::newRow("-1000 up") << "-1000" << true << kInvalidOp;
    }
    void spinFaults() {
        QFETCH(QString, value);
        QFETCH(bool, up);
        QFETCH(QString, message);
        ShowPage(form->Tune);
        SetText(form->truedit, value);
        ReenterTune();
        ClickSpin(form->truspin, up);
        QCOMPARE(recorder.errors, QStringList{message});
        QCOMPARE(form->truedit->text(), value);
        QCOMPARE(form->W.Ru, value.toFloat());
    }

    // The table series fail on the same values with the same reports.
    void tableSeriesSpinFaults() {
        SelectSeries(4);
        ShowPage(form->Tune);
        const struct {
            const char* value;
            bool up;
            // Refers to the constants at the top of the file, which live as long as the program.
            const QString& message;
        } rows[] = {{"0", false, kDivByZero}, {"0", true, kDivByZero}, {"-1000", true, kInvalidOp}};
        for (const auto& row : rows) {
            // The rows share one window, so the reports of the row before have to be removed
            // first.
            recorder.errors.clear();
            SetText(form->truedit, row.value);
            ReenterTune();
            ClickSpin(form->truspin, row.up);
            QCOMPARE(recorder.errors, QStringList{row.message});
            QCOMPARE(form->truedit->text(), QString::fromLatin1(row.value));
        }
    }

    // Default timing: the first repeat 400 ms after the press, then every 100 ms; one more
    // click on release over the arrow. Only lower bounds on times: timers never fire early.
    void spinRepeatDefaultTiming() {
        ShowPage(form->Tune);
        QElapsedTimer clock;
        std::vector<qint64> stamps;
        QStringList texts;
        // The context object of the connection below. It is declared after the captured variables
        // and so destroyed first, which cuts the connection before they go. Since slots run in the
        // order they were connected, the field already shows the new value when the lambda reads
        // it.
        const QObject scope;  // after the window's own step
        connect(form->trlspin, &TSpinButton::UpClick, &scope, [&] {
            stamps.push_back(clock.elapsed());
            texts << form->trledit->text();
        });
        clock.start();
        QTest::mousePress(form->trlspin, Qt::LeftButton, {}, Arrow(true));
        QVERIFY(stamps.empty());  // a press alone does not step
        QTRY_VERIFY_WITH_TIMEOUT(stamps.size() >= 3, 10000);
        QTest::mouseRelease(form->trlspin, Qt::LeftButton, {}, Arrow(true));
        // Includes the click that the release itself made.
        const std::size_t n = stamps.size();
        QVERIFY2(stamps[0] >= 398, qPrintable(QString::number(stamps[0])));
        // Leaves out the last interval, because the release click may follow the last repeat at
        // any distance.
        for (std::size_t i = 1; i + 1 < n; ++i)
            QVERIFY2(stamps[i] - stamps[i - 1] >= 98, qPrintable(QString::number(stamps[i] - stamps[i - 1])));
        QTest::qWait(250);
        QCOMPARE(stamps.size(), n);  // released: no more
        // n steps up E24 from 1000 (1100, 1200, 1300, 1500, ...).
        float expected = 1000.0f;
        // The number of repeats depends on the machine, so the expected value is found by taking
        // the same number of steps, each stored in single precision as the window does.
        for (std::size_t i = 0; i < n; ++i) expected = Extended::Store(Resistor::NextHigher(2, expected));
        QCOMPARE(form->W.Rl, expected);
        QCOMPARE(form->trledit->text(), QString::fromStdString(Convert::FloatToStr(expected)));
        QCOMPARE(texts.mid(0, 3), (QStringList{"1100", "1200", "1300"}));
        QVERIFY(recorder.errors.isEmpty());
    }

    void spinShortClickAndPointerOff() {
        ShowPage(form->Tune);
        int ups = 0, downs = 0;
        const QObject scope;
        connect(form->truspin, &TSpinButton::UpClick, &scope, [&] { ++ups; });
        connect(form->truspin, &TSpinButton::DownClick, &scope, [&] { ++downs; });

        ClickSpin(form->truspin, true);
        QCOMPARE(ups, 1);
        ClickSpin(form->truspin, false);
        QCOMPARE(downs, 1);
        // One step up and one down lead back to 1000, because 1000 and 1100 are neighbours in E24.
        QCOMPARE(form->truedit->text(), QStringLiteral("1000"));

        form->truspin->SetRepeatTiming(40, 20);
        QTest::mousePress(form->truspin, Qt::LeftButton, {}, Arrow(true));
        QTRY_VERIFY_WITH_TIMEOUT(ups >= 3, 5000);
        QTest::mouseMove(form->truspin, Arrow(false));  // off the pressed arrow: the clicks pause
        // Read after the move, so a repeat that came just before it is not mistaken for a click
        // during the pause.
        const int held = ups;
        QTest::qWait(150);
        QCOMPARE(ups, held);
        QCOMPARE(downs, 1);
        QTest::mouseMove(form->truspin, Arrow(true));
        QTRY_VERIFY_WITH_TIMEOUT(ups > held, 5000);
        // The button is only 20 pixels wide, so column 40 is beyond its right edge.
        QTest::mouseMove(form->truspin, QPoint(40, 6));  // outside the control
        const int outside = ups;
        QTest::mouseRelease(form->truspin, Qt::LeftButton, {}, QPoint(40, 6));
        QTest::qWait(100);
        QCOMPARE(ups, outside);  // released off the arrow: no click
        QCOMPARE(downs, 1);
        QVERIFY(recorder.errors.isEmpty());
    }

    // An error in a repeated step ends the repetition before it is reported: one box.
    void spinRepeatStopsOnError() {
        ShowPage(form->Tune);
        SetText(form->trledit, "0");
        ReenterTune();
        QCOMPARE(form->W.Rl, 0.0f);
        form->trlspin->SetRepeatTiming(30, 10);
        // Starts as true, so the check below also fails if the report never called the handler.
        bool heldAtReport = true;
        recorder.onError = [&] { heldAtReport = form->trlspin->HeldArrow() != TSpinButton::Arrow::None; };

        QTest::mousePress(form->trlspin, Qt::LeftButton, {}, Arrow(false));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.errors.size(), 1, 5000);
        QCOMPARE(recorder.errors[0], kDivByZero);
        QVERIFY(!heldAtReport);
        // Far longer than the 10 ms repeat, so a timer still running would have added further
        // reports.
        QTest::qWait(150);
        QTest::mouseRelease(form->trlspin, Qt::LeftButton, {}, Arrow(false));
        QTest::qWait(50);
        // The release after the error must not click either, since that step would fail on the
        // same zero and report again.
        QCOMPARE(recorder.errors.size(), 1);
        QCOMPARE(form->trledit->text(), QStringLiteral("0"));
        QCOMPARE(form->W.Rl, 0.0f);
    }

    // ------------------------------------------------------------ faults

    void selectionFaults_data() {
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("rl");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("selection");
        QTest::addColumn<QString>("ftLow");
        QTest::addColumn<QString>("message");

        // Nothing is selected and no bounds were ever set, so building the ladder starts from a
        // ParLow of 0 and fails.
        QTest::newRow("between, ladder of zeros") << 2 << "1000" << 100 << 0 << "FTLow" << kDivByZero;
        QTest::newRow("between on E6") << 0 << "1000" << 100 << 0 << "FTLow" << kDivByZero;
        // Here the bounds are still set and shown, 10 x 0 as zeros, and the fault comes afterwards
        // from the ladder.
        QTest::newRow("lower resistor 0") << 2 << "0" << kLowerY << 1 << kZeroText << kDivByZero;
        QTest::newRow("lower resistor negative") << 2 << "-1000" << kLowerY << 1 << "- 10.000k" << kInvalidOp;
        // 10 x Rl beyond the single range: ParLow is not stored, nor shown.
        QTest::newRow("lower resistor 1e38")
            << 2 << "1e38" << kLowerY << 1 << "FTLow" << QStringLiteral("Floating point overflow.");
    }
    // Shows how far a failing selection click gets. The steps before the fault keep their effect,
    // and the ladder is either built completely or left alone.
    void selectionFaults() {
        QFETCH(int, series);
        QFETCH(QString, rl);
        QFETCH(int, y);
        QFETCH(int, selection);
        QFETCH(QString, ftLow);
        QFETCH(QString, message);

        SelectSeries(series);
        ShowPage(form->Tune);
        SetText(form->trledit, rl);
        ReenterTune();
        form->Image1->Picture.setPixel(0, 0, qRgb(255, 0, 0));
        ClickImage(y);

        QCOMPARE(recorder.errors, QStringList{message});
        // Steps 1 to 6 are done: maximum (and pull-down), toggle, drawing, bounds.
        const int maximum = series == 0 ? 6 : 24;
        QCOMPARE(form->FineTune->maximum(), maximum);
        // The thumb starts at 10, so only E6 with its maximum of 6 pulls it down.
        QCOMPARE(form->FineTune->value(), std::min(10, maximum));
        QCOMPARE(form->FineTuneRes->text(), series == 0 ? kZeroText : QStringLiteral("FineTuneRes"));
        QCOMPARE(int(form->W.ParSel), selection);
        // The mark is gone and the picture shows the new selection, so drawing took place before
        // the fault.
        QCOMPARE(Differences(form->Image1->Picture, Reference(selection), kWholePicture), QString());
        QCOMPARE(form->FTLow->text(), ftLow);
        // The ladder as it was.
        for (float entry : form->W.ParTable) QCOMPARE(entry, 0.0f);
    }

    // A failure before the toggle (fixed value, or the update of a pulled-down thumb)
    // leaves selection, drawing and ladder as they were.
    void faultsBeforeToggle() {
        SelectSeries(0);
        Click(form->rufix, QPoint(5, form->rufix->height() / 2));
        SetText(form->ruedit, "r");
        // The switch itself reports nothing, because it does not read the fixed value. That
        // happens at the click.
        ShowPage(form->Tune);
        ClickImage(kUpperY);
        QCOMPARE(recorder.errors, QStringList{"'r' is not a valid floating point value."});
        QCOMPARE(form->FineTune->maximum(), 10);  // step 3 not reached

        ShowPage(form->AutoFit);
        // The switch back to AutoFit is needed since the check box is on that page. Unchecking it
        // removes the first fault, so the next click gets as far as the thumb.
        Click(form->rufix, QPoint(5, form->rufix->height() / 2));
        QVERIFY(!form->rufix->isChecked());
        ShowPage(form->Tune);
        SetText(form->tuhedit, "h");
        recorder.errors.clear();
        ClickImage(kUpperY);  // thumb 10 -> 6: the update fails on tuhedit
        QCOMPARE(recorder.errors, QStringList{"'h' is not a valid floating point value."});
        // The new maximum was set before the failing update and stays, and so does the thumb's new
        // position. Toggle, bounds and ladder come later and are not reached.
        QCOMPARE(form->FineTune->maximum(), 6);
        QCOMPARE(form->FineTune->value(), 6);
        QCOMPARE(form->W.ParSel, Divider::Selection::None);
        QCOMPARE(form->FTLow->text(), QStringLiteral("FTLow"));
        QCOMPARE(form->FineTuneRes->text(), QStringLiteral("FineTuneRes"));
        for (float entry : form->W.ParTable) QCOMPARE(entry, 0.0f);
        QCOMPARE(Differences(form->Image1->Picture, Reference(0), kWholePicture), QString());
    }

    void malformedFieldStopsUpdate_data() {
        QTest::addColumn<int>("bad");  // index into the five fields, in reading order
        for (int i = 0; i < 5; ++i) QTest::newRow(QByteArray::number(i).constData()) << i;
    }
    void malformedFieldStopsUpdate() {
        QFETCH(int, bad);
        ShowPage(form->Tune);
        ClickImage(kLowerY);
        MoveTrackBar(24);
        QCOMPARE(form->tuneresult->text(), QStringLiteral("   2.381"));

        // The order matters: it is the order in which the update reads the fields, and values,
        // before and typed follow it.
        QLineEdit* fields[] = {form->tuhedit, form->tumedit, form->tuledit, form->truedit, form->trledit};
        float* values[] = {&form->W.Uh, &form->W.Um, &form->W.Ul, &form->W.Ru, &form->W.Rl};
        const float before[] = {5.0f, 1.275f, 0.0f, 1000.0f, 1000.0f};
        const float typed[] = {6.0f, 2.0f, 0.5f, 2000.0f, 3000.0f};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(*values[i], before[i]);
            SetText(fields[i], i == bad ? QStringLiteral("abc") : QString::number(double(typed[i])));
        }
        // One key is enough to run the update, because the thumb moves from 24 to 23.
        QTest::keyClick(form->FineTune, Qt::Key_Up);
        QCOMPARE(form->FineTune->value(), 23);
        QCOMPARE(recorder.errors, QStringList{"'abc' is not a valid floating point value."});
        // Fields ahead of the malformed one are already stored, the rest keep their old values.
        // With bad = 2 the new Uh and Um are in place, while Ul, Ru and Rl are unchanged.
        for (int i = 0; i < 5; ++i) QCOMPARE(*values[i], i < bad ? typed[i] : before[i]);
        // The thumb is at 23, but ParR is still entry 24: the entry is picked only after all five
        // fields have been read.
        QCOMPARE(form->W.ParR, 10000.0f);
        QCOMPARE(form->FineTuneRes->text(), QStringLiteral(" 10.000k"));
        QCOMPARE(form->tuneresult->text(), QStringLiteral("   2.381"));
    }

    void formulaFaults_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("ru");
        QTest::addColumn<QString>("rl");
        QTest::addColumn<QString>("um");
        QTest::addColumn<QString>("message");  // empty: no fault
        QTest::addColumn<QString>("text");     // tuneresult without a fault

        // The selected resistor and the result voltage decide which division is done. For the
        // bottom voltage the current through Ru is needed, so Ru = 0 divides by zero; for the top
        // voltage it is the current through Rl.
        QTest::newRow("Ru 0, lower, bottom") << kLowerY << "ul"
                                             << "0"
                                             << "1000"
                                             << "1.275" << kDivByZero << "";
        QTest::newRow("Rl 0, upper, top") << kUpperY << "uh"
                                          << "1000"
                                          << "0"
                                          << "1.275" << kDivByZero << "";
        QTest::newRow("R' 0, lower, top") << kLowerY << "uh"
                                          << "1000"
                                          << "0"
                                          << "1.275" << kDivByZero << "";
        QTest::newRow("R' 0, upper, bottom") << kUpperY << "ul"
                                             << "0"
                                             << "1000"
                                             << "1.275" << kDivByZero << "";
        // With a tap voltage of 0 as well, the quotient is 0 / 0, which is reported as an invalid
        // operation rather than a division by zero.
        QTest::newRow("0/0, lower, top") << kLowerY << "uh"
                                         << "1000"
                                         << "0"
                                         << "0" << kInvalidOp << "";
        // The parallel value divides by the sum of both resistors, here -11000 + 11000 = 0.
        QTest::newRow("Rl = -ParR") << kLowerY << "um"
                                    << "1000"
                                    << "-11000"
                                    << "1.275" << kDivByZero << "";
        // No fault here: the tap needs only the sum of both resistors below the line, 1000 + 0,
        // and the result is 0.
        QTest::newRow("R' 0, lower, tap") << kLowerY << "um"
                                          << "1000"
                                          << "0"
                                          << "1.275" << QString() << kZeroText;
    }
    void formulaFaults() {
        QFETCH(int, y);
        QFETCH(QString, radio);
        QFETCH(QString, ru);
        QFETCH(QString, rl);
        QFETCH(QString, um);
        QFETCH(QString, message);
        QFETCH(QString, text);

        ShowPage(form->Tune);
        ClickImage(y);
        MoveTrackBar(24);
        const QString result = form->tuneresult->text();
        // Clicked before the fields are typed, because the radio button's handler reads its own
        // voltage field.
        ClickRadio(radio == "uh" ? form->tuhvar : radio == "ul" ? form->tulvar : form->tumvar);
        SetText(form->truedit, ru);
        SetText(form->trledit, rl);
        SetText(form->tumedit, um);
        QTest::keyClick(form->FineTune, Qt::Key_Up);  // ParR 11000

        // The parallel resistor is shown before the voltage is computed, so it is up to date even
        // in the rows that fail.
        QCOMPARE(form->FineTuneRes->text(), QStringLiteral(" 11.000k"));
        if (message.isEmpty()) {
            QVERIFY(recorder.errors.isEmpty());
            QCOMPARE(form->tuneresult->text(), text);
        } else {
            QCOMPARE(recorder.errors, QStringList{message});
            // After a fault the result box keeps the text from before, although it belongs to
            // other inputs.
            QCOMPARE(form->tuneresult->text(), result);
        }
    }

    // ------------------------------------------------------------ schematic pixels

    void schematic_data() {
        QTest::addColumn<QList<int>>("ys");
        QTest::addColumn<bool>("toAutoFit");
        QTest::addColumn<int>("selection");
        QTest::newRow("lower") << QList<int>{kLowerY} << false << 1;
        QTest::newRow("upper") << QList<int>{kUpperY} << false << 2;
        QTest::newRow("lower, then off") << QList<int>{kLowerY, kLowerY} << false << 0;
        QTest::newRow("upper, then off") << QList<int>{kUpperY, kUpperY} << false << 0;
        QTest::newRow("upper, then AutoFit") << QList<int>{kUpperY} << true << 0;
    }
    void schematic() {
        QFETCH(QList<int>, ys);
        QFETCH(bool, toAutoFit);
        QFETCH(int, selection);

        // A reference to the image's own picture, so it follows every redraw and the fill below
        // acts on the widget itself.
        QImage& picture = form->Image1->Picture;
        QCOMPARE(Differences(picture, Reference(0), kWholePicture), QString());  // as created
        ShowPage(form->Tune);
        // The clear covers columns 0..48 of rows 0..198; column 49 and row 199 keep a mark.
        const QRgb mark = qRgb(255, 0, 0);
        // Paints everything red, so whatever the drawing code does not touch stays recognisable.
        picture.fill(mark);
        for (int y : ys) ClickImage(y);
        if (toAutoFit) ShowPage(form->AutoFit);
        QCOMPARE(int(form->W.ParSel), selection);

        // Inside the cleared area no red may be left, even where the schematic shows plain
        // background.
        QCOMPARE(Differences(picture, Reference(selection), kCleared), QString());
        for (int y = 0; y < 200; ++y) QCOMPARE(picture.pixel(49, y), mark);
        for (int x = 0; x < 50; ++x) QCOMPARE(picture.pixel(x, 199), mark);

        // The window shows the new picture: the image was repainted.
        QCOMPARE(form->Image1->size(), QSize(50, 200));
        // Repainting happens later, from the event loop, so the comparison with the screen is
        // repeated until it succeeds or times out.
        QTRY_COMPARE(Differences(Shown(), picture, kWholePicture), QString());
        QVERIFY(recorder.errors.isEmpty());
    }
};

QTEST_MAIN(TunePageTest)
#include "test_tune_page.moc"
