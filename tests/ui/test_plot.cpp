// SPDX-License-Identifier: MIT
// The plot of the last search's pairs: the memo's menu entry, the reviewed picture of a small
// search, pointing at and picking marks in the real windows, walking the front with the keys, the
// files it saves, and the density raster and index of a large result.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "Controls.h"
#include "MemoCsv.h"
#include "PairPlot.h"
#include "PlotWindow.h"
#include "Vardin1.h"
#include "WindowFixture.h"

namespace {

constexpr QSize kGoldenSize(480, 300);

QAction* MenuAction(QMenu* menu, const char* name) { return menu->findChild<QAction*>(QLatin1String(name)); }

// Element names of an SVG document and how often each occurs; "error" when it does not parse.
std::map<QString, int> Elements(const QByteArray& svg) {
    std::map<QString, int> counts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) ++counts[xml.name().toString()];
    }
    if (xml.hasError()) counts[QStringLiteral("error")] = 1;
    return counts;
}

// Pairs spread over six decades and the whole error band, in a fixed order.
std::vector<Divider::PairValues> ManyPairs(std::size_t count) {
    std::mt19937 random(25);
    std::uniform_real_distribution<float> decade(0, 6);
    std::uniform_real_distribution<float> deviation(-0.01f, 0.01f);
    std::vector<Divider::PairValues> pairs(count);
    for (auto& pair : pairs) {
        pair.rl = std::pow(10.0f, decade(random));
        pair.ru = std::pow(10.0f, decade(random));
        pair.deviation = deviation(random);
    }
    return pairs;
}

// The last pair whose mark the index finds under its centre, off the front or on it: far down
// the memo.
std::size_t FindableMark(PlotView* view, bool onFront) {
    const PairPlot::Data& data = *view->Data();
    for (std::size_t i = data.Size(); i-- > 0;)
        if (data.OnFront(i) == onFront && view->PairAt(view->MarkAt(i)) == i) return i;
    return data.Size();
}

}  // namespace

class PlotTest : public WindowFixture {
    Q_OBJECT

public:
    PlotTest() : WindowFixture(Start::ActiveWindow) {}

private:
    // E12 from 1 k to 100 k, 100 mV: a few dozen pairs.
    void SmallSearch() {
        form->ReiheSel->setCurrentIndex(1);
        form->ReiheSelChange();
        SetText(form->rumin, QStringLiteral("1e3"));
        SetText(form->rumax, QStringLiteral("100e3"));
        SetText(form->rlmin, QStringLiteral("1e3"));
        SetText(form->rlmax, QStringLiteral("100e3"));
        form->ErrorGroup->Item(2)->click();
        Click(form->gobtn);
        QVERIFY(form->Memo1Csv->Valid());
    }

    PlotView* OpenPlot() {
        form->Memo1Csv->ShowPlot();
        PlotWindow* plot = form->Memo1Csv->Plot();
        if (plot == nullptr || !QTest::qWaitForWindowExposed(plot)) return nullptr;
        return plot->View();
    }

    QString Selected() const { return form->Memo1->textCursor().selectedText(); }

private slots:
    // Enabled with the CSV entries, after them; the window it opens is the one of this memo,
    // reused and titled with the search.
    void menuEntryFollowsTheCsvOnes() {
        std::unique_ptr<QMenu> menu(form->Memo1Csv->CreateMenu());
        QVERIFY(!MenuAction(menu.get(), "plotPairs")->isEnabled());
        SmallSearch();
        menu.reset(form->Memo1Csv->CreateMenu());
        QAction* plot = MenuAction(menu.get(), "plotPairs");
        QCOMPARE(plot->text(), QStringLiteral("Plot the pairs\u2026"));
        QVERIFY(plot->isEnabled());
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.indexOf(plot), actions.indexOf(MenuAction(menu.get(), "saveCsv")) + 1);
        QCOMPARE(actions.back(), plot);

        plot->trigger();
        PlotWindow* window = form->Memo1Csv->Plot();
        QVERIFY(window != nullptr);
        QTRY_VERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        QCOMPARE(window->parentWidget(), form.get());
        const int pairs = MemoLines().size();
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Umiddle 1.275 V, E12, error 100 mV, %1 pairs listed").arg(pairs));
        QCOMPARE(window->View()->Data()->Size(), std::size_t(pairs));
        // Every part that takes the focus has a name for screen readers.
        for (QWidget* part : window->findChildren<QWidget*>())
            if (part->focusPolicy() != Qt::NoFocus)
                QVERIFY2(!part->accessibleName().isEmpty(), qPrintable(part->objectName()));

        form->ErrorGroup->Item(3)->click();
        Click(form->gobtn);
        form->Memo1Csv->ShowPlot();
        QCOMPARE(form->Memo1Csv->Plot(), window);
        QCOMPARE(window->View()->Data()->Size(), std::size_t(MemoLines().size()));
        QVERIFY(window->windowTitle().contains(QStringLiteral("error 10 mV")));
        form->ReiheSel->setCurrentIndex(4);
        form->ReiheSelChange();
        Click(form->gobtn);
        form->Memo1Csv->ShowPlot();
        QVERIFY2(window->windowTitle().contains(QStringLiteral(", E96, error 10 mV")),
                 qPrintable(window->windowTitle()));

        form->Memo1->appendPlainText(QStringLiteral("typed"));
        menu.reset(form->Memo1Csv->CreateMenu());
        QVERIFY(!MenuAction(menu.get(), "plotPairs")->isEnabled());
    }

    // The small search's plot as reviewed: tests/ui/data/plot-e12.png. VARDIN_WRITE_GOLDEN=<dir>
    // writes the picture there instead.
    void pictureAsReviewed() {
        SmallSearch();
        PlotView* view = OpenPlot();
        QVERIFY(view != nullptr);
        const QImage picture = PairPlot::Picture(*view->Data(), kGoldenSize, view->palette());
        const QString dir = qEnvironmentVariable("VARDIN_WRITE_GOLDEN");
        if (!dir.isEmpty()) {
            QVERIFY(picture.save(dir + QStringLiteral("/plot-e12.png")));
            QSKIP("golden written");
        }
        const QImage reference =
            QImage(QFINDTESTDATA("data/plot-e12.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), reference.size());
        int differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                differing += picture.pixel(x, y) != reference.pixel(x, y);
        QCOMPARE(differing, 0);
    }

    // On a dark palette the plot takes its colours: dark ground, light text, marks and front
    // diamonds in the palette's mark and front colours.
    void followsADarkPalette() {
        SmallSearch();
        QPalette dark = form->palette();
        dark.setColor(QPalette::Base, QColor(25, 25, 25));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(QPalette::LinkVisited, QColor(255, 160, 40));
        const PairPlot::Data data(form->W, Divider::Variable::Middle,
                                  {{1000, 1000, 0.05f}, {2000, 2000, 0.02f}, {3000, 3000, -0.04f}});
        const QImage picture = PairPlot::Picture(data, kGoldenSize, dark);
        const PairPlot::Layout layout(data, kGoldenSize);
        QCOMPARE(picture.pixelColor(1, picture.height() - 1), dark.color(QPalette::Base));
        QCOMPARE(picture.pixelColor(layout.At(data, 0).toPoint()), dark.color(QPalette::LinkVisited));
        QCOMPARE(data.FrontIndices(), (std::vector<std::size_t>{0, 1}));
        const QColor mark = picture.pixelColor(layout.At(data, 2).toPoint());
        QVERIFY2(mark.blue() > 150 && mark.red() < 100, qPrintable(mark.name()));
        int light = 0;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < int(layout.Area().top()); ++y)
                light += picture.pixelColor(x, y).lightness() > 200;
        QVERIFY(light > 100);  // the title
    }

    // Resting on a mark shows its memo line with current and powers; a click selects the line in
    // the memo, scrolled into view, the main window active.
    void hoverTellsAndClickSelects() {
        form->ErrorGroup->Item(0)->click();  // 10 V: all 28224 pairs
        Click(form->gobtn);
        const QStringList lines = MemoLines();
        PlotView* view = OpenPlot();
        QVERIFY(view != nullptr);
        QTRY_VERIFY(QApplication::activeWindow() == view->window());
        for (const bool onFront : {false, true}) {
            const std::size_t pair = FindableMark(view, onFront);
            QVERIFY(pair < std::size_t(lines.size()));
            const QPoint at = view->MarkAt(pair).toPoint();
            QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
            QApplication::sendEvent(view, &help);
            QTRY_VERIFY(QToolTip::isVisible());
            QVERIFY2(QToolTip::text().contains(lines[int(pair)].toHtmlEscaped()),
                     qPrintable(QToolTip::text()));
            QVERIFY(QToolTip::text().contains(QStringLiteral("current ")));
            QVERIFY(QToolTip::text().contains(QStringLiteral("lower power ")));

            QTest::mouseClick(view, Qt::LeftButton, {}, at);
            QCOMPARE(Selected(), lines[int(pair)]);
            QTRY_VERIFY(QApplication::activeWindow() == form.get());
            const QRect shown = form->Memo1->cursorRect();
            QVERIFY(form->Memo1->viewport()->rect().contains(shown.center()));
            view->window()->activateWindow();
            QTRY_VERIFY(QApplication::activeWindow() == view->window());
        }
        // Beside every mark: no tip, and a click selects nothing.
        const QPoint empty(2, 2);
        QVERIFY(!view->PairAt(empty));
        QHelpEvent help(QEvent::ToolTip, empty, view->mapToGlobal(empty));
        QApplication::sendEvent(view, &help);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The arrows walk the front by rising total, Enter selects the pair walked to; once the memo
    // changed, a pick selects nothing.
    void keysWalkTheFront() {
        SmallSearch();
        const QStringList lines = MemoLines();
        PlotView* view = OpenPlot();
        QVERIFY(view != nullptr);
        QTRY_VERIFY(view->hasFocus());
        const std::vector<std::size_t>& front = view->Data()->FrontIndices();
        QVERIFY(front.size() >= 3);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(view->Walked(), std::optional<std::size_t>(1));
        QVERIFY(view->accessibleDescription().contains(lines[int(front[1])]));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(Selected(), lines[int(front[1])]);

        view->window()->activateWindow();
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Enter);
        QCOMPARE(Selected(), lines[int(front.back())]);

        form->Memo1->moveCursor(QTextCursor::Start);
        form->Memo1->appendPlainText(QStringLiteral("typed"));
        view->window()->activateWindow();
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Home);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(Selected(), QString());
    }

    // The SVG parses and holds one shape per pair: a circle off the front, a diamond's path on it; the
    // PNG has the view's size; the copy is the same picture.
    void filesHoldTheMarks() {
        SmallSearch();
        PlotView* view = OpenPlot();
        QVERIFY(view != nullptr);
        const PairPlot::Data& data = *view->Data();
        QTemporaryDir dir;
        PlotWindow* window = form->Memo1Csv->Plot();
        const QString svgPath = dir.filePath(QStringLiteral("plot.svg"));
        window->SaveImage(svgPath);
        QFile svgFile(svgPath);
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        const std::map<QString, int> elements = Elements(svgFile.readAll());
        QCOMPARE(elements.count(QStringLiteral("error")), std::size_t(0));
        QCOMPARE(elements.at(QStringLiteral("circle")), int(data.Size() - data.FrontIndices().size()));
        QCOMPARE(elements.at(QStringLiteral("path")), int(data.FrontIndices().size()));
        QCOMPARE(elements.count(QStringLiteral("image")), std::size_t(0));

        const QString pngPath = dir.filePath(QStringLiteral("plot.png"));
        window->SaveImage(pngPath);
        const QImage png(pngPath);
        QCOMPARE(png.size(), view->size());
        window->CopyImage();
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 png.convertToFormat(QImage::Format_RGB32));

        QVERIFY_THROWS_EXCEPTION(Extended::Fault,
                                 window->SaveImage(dir.filePath(QStringLiteral("no/such/plot.png"))));
    }

    // Beyond the threshold the marks off the front are one raster image, the front stays shapes,
    // and the index finds the nearest mark as a search over all of them would.
    void largeResultsRasterAndIndex() {
        const PairPlot::Data none(form->W, Divider::Variable::Top, {});
        QVERIFY(!PairPlot::Picture(none, kGoldenSize, form->palette()).isNull());
        QVERIFY(!PairPlot::Index(none, PairPlot::Layout(none, kGoldenSize)).Hit(QPointF(100, 100)));
        QVERIFY(none.Title().startsWith(QStringLiteral("Utop ")));

        const PairPlot::Data data(form->W, Divider::Variable::Middle,
                                  ManyPairs(PairPlot::kRasterThreshold + 1));
        QVERIFY(data.Raster());
        const std::map<QString, int> elements = Elements(PairPlot::Svg(data, kGoldenSize, form->palette()));
        QCOMPARE(elements.count(QStringLiteral("error")), std::size_t(0));
        QCOMPARE(elements.at(QStringLiteral("image")), 1);
        QCOMPARE(elements.count(QStringLiteral("circle")), std::size_t(0));
        QCOMPARE(elements.at(QStringLiteral("path")), int(data.FrontIndices().size()));

        const PairPlot::Layout layout(data, kGoldenSize);
        const PairPlot::Index index(data, layout);
        std::mt19937 random(3);
        std::uniform_real_distribution<double> x(layout.Area().left(), layout.Area().right());
        std::uniform_real_distribution<double> y(layout.Area().top(), layout.Area().bottom());
        const auto distance = [&](std::size_t i, QPointF pos) {
            const QPointF d = layout.At(data, i) - pos;
            return std::sqrt(QPointF::dotProduct(d, d));
        };
        int hits = 0;
        for (int round = 0; round < 200; ++round) {
            const QPointF pos(x(random), y(random));
            double nearest = PairPlot::Index::kReach;
            std::optional<std::size_t> expected;
            for (const std::size_t i : data.FrontIndices())
                if (distance(i, pos) <= PairPlot::Index::kFrontReach) expected = i;
            for (std::size_t i = 0; i < data.Size() && !expected.has_value(); ++i)
                if (!data.OnFront(i)) nearest = std::min(nearest, distance(i, pos));
            const std::optional<std::size_t> hit = index.Hit(pos);
            if (expected) {
                QVERIFY(hit && data.OnFront(*hit) && distance(*hit, pos) <= PairPlot::Index::kFrontReach);
            } else if (nearest < PairPlot::Index::kReach) {
                QVERIFY(hit && !data.OnFront(*hit));
                QVERIFY(std::fabs(distance(*hit, pos) - nearest) < 1e-3);
            } else {
                QVERIFY(!hit);
            }
            hits += hit.has_value();
        }
        QVERIFY(hits > 100);
    }
};

QTEST_MAIN(PlotTest)
#include "test_plot.moc"
