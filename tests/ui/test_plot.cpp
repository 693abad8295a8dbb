// SPDX-License-Identifier: MIT
// The plot of the last search's pairs: the memo's menu entry, the reviewed picture of a small
// search, pointing at and picking marks in the real windows, walking the front with the keys, the
// files it saves (and the box when they cannot be), the density raster and index of a large result,
// its texts under a decimal comma, its contrast, legend and labels, and an open plot following the
// next search. Run again at QT_SCALE_FACTOR=2 (ui_test_plot_scale2) for the window's place and the
// picture's resolution.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "Controls.h"
#include "MemoPairs.h"
#include "MessageBoxes.h"
#include "PairPlot.h"
#include "Palettes.h"
#include "PlotWindow.h"
#include "SmallDisk.h"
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

// The place in document order of the last mark (circle, path or image) of an SVG document.
int LastMark(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    int element = 0;
    int last = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        ++element;
        if (xml.name() == QLatin1String("circle") || xml.name() == QLatin1String("path") ||
            xml.name() == QLatin1String("image"))
            last = element;
    }
    return last;
}

// The texts of an SVG document's text elements, in document order, with the element's place in
// the document among all elements.
struct SvgText {
    QString text;
    int element;
    QPointF at;  // x, y as written (the generator writes text in the picture's coordinates)
    QFont font;
};
std::vector<SvgText> Texts(const QByteArray& svg) {
    std::vector<SvgText> texts;
    QXmlStreamReader xml(svg);
    int element = 0;
    QFont font;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        ++element;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.hasAttribute(QStringLiteral("font-family"))) {
            font.setFamily(a.value(QStringLiteral("font-family")).toString().remove(QLatin1Char('"')));
            font.setPixelSize(
                int(std::lround(a.value(QStringLiteral("font-size")).toDouble())));  // user units
            font.setBold(a.value(QStringLiteral("font-weight")).toInt() >= 600);
        }
        if (xml.name() == QLatin1String("text")) {
            const QPointF at(a.value(QStringLiteral("x")).toDouble(),
                             a.value(QStringLiteral("y")).toDouble());
            texts.push_back({xml.readElementText(QXmlStreamReader::IncludeChildElements), element, at, font});
        }
    }
    return texts;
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
        QVERIFY(form->Memo1Pairs->Valid());
    }

    PlotView* OpenPlot() {
        form->Memo1Pairs->ShowPlot();
        PlotWindow* plot = form->Memo1Pairs->Plot();
        if (plot == nullptr || !QTest::qWaitForWindowExposed(plot)) return nullptr;
        return plot->View();
    }

    QString Selected() const { return form->Memo1->textCursor().selectedText(); }

private slots:
    // Enabled with the CSV entries, after them; the window it opens is the one of this memo,
    // reused and titled with the search.
    void menuEntryFollowsTheCsvOnes() {
        std::unique_ptr<QMenu> menu(form->Memo1Pairs->CreateMenu());
        QVERIFY(!MenuAction(menu.get(), "plotPairs")->isEnabled());
        SmallSearch();
        menu.reset(form->Memo1Pairs->CreateMenu());
        QAction* plot = MenuAction(menu.get(), "plotPairs");
        QCOMPARE(plot->text(), QStringLiteral("Plot the pairs\u2026"));
        QVERIFY(plot->isEnabled());
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.indexOf(plot), actions.indexOf(MenuAction(menu.get(), "saveCsv")) + 1);
        QCOMPARE(actions.back(), plot);

        plot->trigger();
        PlotWindow* window = form->Memo1Pairs->Plot();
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
        form->Memo1Pairs->ShowPlot();
        QCOMPARE(form->Memo1Pairs->Plot(), window);
        QCOMPARE(window->View()->Data()->Size(), std::size_t(MemoLines().size()));
        QVERIFY(window->windowTitle().contains(QStringLiteral("error 10 mV")));
        form->ReiheSel->setCurrentIndex(4);
        form->ReiheSelChange();
        Click(form->gobtn);
        form->Memo1Pairs->ShowPlot();
        QVERIFY2(window->windowTitle().contains(QStringLiteral(", E96, error 10 mV")),
                 qPrintable(window->windowTitle()));

        form->Memo1->appendPlainText(QStringLiteral("typed"));
        menu.reset(form->Memo1Pairs->CreateMenu());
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
        const PairPlot::Data data(form->W, Divider::Variable::Tap,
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
        QCOMPARE(view->FrontPlace(), std::optional<std::size_t>(1));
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

    // The SVG parses and holds one shape per pair: a circle off the front, a diamond's path on it
    // (and one of each in the legend); the PNG has the view's size; the copy is the same picture.
    void filesHoldTheMarks() {
        SmallSearch();
        PlotView* view = OpenPlot();
        QVERIFY(view != nullptr);
        const PairPlot::Data& data = *view->Data();
        QTemporaryDir dir;
        PlotWindow* window = form->Memo1Pairs->Plot();
        const QString svgPath = dir.filePath(QStringLiteral("plot.svg"));
        window->SaveImage(svgPath);
        QFile svgFile(svgPath);
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        const std::map<QString, int> elements = Elements(svgFile.readAll());
        QCOMPARE(elements.count(QStringLiteral("error")), std::size_t(0));
        QCOMPARE(elements.at(QStringLiteral("circle")), int(data.Size() - data.FrontIndices().size()) + 1);
        QCOMPARE(elements.at(QStringLiteral("path")), int(data.FrontIndices().size()) + 1);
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

        const PairPlot::Data data(form->W, Divider::Variable::Tap, ManyPairs(PairPlot::kRasterThreshold + 1));
        QVERIFY(data.Raster());
        const std::map<QString, int> elements = Elements(PairPlot::Svg(data, kGoldenSize, form->palette()));
        QCOMPARE(elements.count(QStringLiteral("error")), std::size_t(0));
        QCOMPARE(elements.at(QStringLiteral("image")), 1);
        QCOMPARE(elements.at(QStringLiteral("circle")), 1);  // the legend's
        QCOMPARE(elements.at(QStringLiteral("path")), int(data.FrontIndices().size()) + 1);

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

    // The window's texts take the decimal separator the memo has; the numbers read as briefly
    // as the memo's header does: "1,275 V", "10 mV", ticks "10", "1k", "5 mV".
    void textsTakeTheSeparator_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("title");
        QTest::newRow("decimal point") << '.' << "Umiddle 1.275 V, E24, error 10 mV, 37 pairs listed";
        QTest::newRow("decimal comma") << ',' << "Umiddle 1,275 V, E24, error 10 mV, 37 pairs listed";
    }
    void textsTakeTheSeparator() {
        QFETCH(char, separator);
        QFETCH(QString, title);
        NewWindow(separator);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Click(form->gobtn);
        const QStringList lines = MemoLines();
        QCOMPARE(lines.size(), 37);
        PlotView* view = OpenPlot();
        QVERIFY(view != nullptr);
        QCOMPARE(view->window()->windowTitle(), title);
        const PairPlot::Data& data = *view->Data();
        QCOMPARE(data.Title(), title);

        QStringList texts;
        for (const SvgText& t : Texts(PairPlot::Svg(data, kGoldenSize, view->palette()))) texts << t.text;
        for (const char* text : {"10", "1k", "100k", "0 V", "5 mV", "-5 mV", "10 mV"})
            QVERIFY2(texts.contains(QLatin1String(text)), qPrintable(text + (": " + texts.join(" | "))));
        QVERIFY(texts.contains(title));
        for (const QString& text : texts)
            QVERIFY2(!text.contains(QStringLiteral(" ,")) && !text.contains(QStringLiteral(",000")) &&
                         !text.contains(QStringLiteral(".000")),
                     qPrintable(text));

        // The tip: the memo's line as it is, the current and powers with the same separator.
        const QString number =
            QStringLiteral("-?\\d+(%1\\d+)? [munk]?").arg(QRegularExpression::escape(QString(separator)));
        const QRegularExpression powers(
            QStringLiteral("^current %1A, upper power %1W, lower power %1W$").arg(number));
        for (const std::size_t i : {std::size_t(0), data.FrontIndices().back()}) {
            const QStringList tip = data.Describe(i).split(QLatin1Char('\n'));
            QCOMPARE(tip.size(), 3);
            QCOMPARE(tip[1], lines[int(i)]);
            QVERIFY2(powers.match(tip[2]).hasMatch(), qPrintable(tip[2]));
        }
    }

    // A search the open plot did not show: it follows each search that fills the memo, clicks
    // selecting the new lines; while the memo shows something else it says so and selects nothing.
    // A closed plot stays closed.
    void openPlotFollowsTheSearch() {
        SmallSearch();
        PlotView* view = OpenPlot();
        QVERIFY(view != nullptr);
        PlotWindow* window = form->Memo1Pairs->Plot();
        form->activateWindow();
        form->ErrorGroup->Item(0)->click();  // 10 V: every pair of the E12 ranges
        Click(form->gobtn);
        QStringList lines = MemoLines();
        const QString title =
            QStringLiteral("Umiddle 1.275 V, E12, error 10 V, %1 pairs listed").arg(lines.size());
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(view->Data()->Size(), std::size_t(lines.size()));
        QVERIFY(window->isVisible());
        const std::size_t pair = FindableMark(view, false);
        QVERIFY(pair < std::size_t(lines.size()));
        QTest::mouseClick(view, Qt::LeftButton, {}, view->MarkAt(pair).toPoint());
        QCOMPARE(Selected(), lines[int(pair)]);

        form->Memo1->appendPlainText(QStringLiteral("typed"));
        QCOMPARE(window->windowTitle(), title + QStringLiteral(" (no longer in the memo)"));
        QVERIFY(view->accessibleDescription().startsWith(QStringLiteral("no longer in the memo")));
        form->Memo1->moveCursor(QTextCursor::Start);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->MarkAt(pair).toPoint());
        QCOMPARE(Selected(), QString());

        form->ErrorGroup->Item(2)->click();
        Click(form->gobtn);
        lines = MemoLines();
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Umiddle 1.275 V, E12, error 100 mV, %1 pairs listed").arg(lines.size()));
        QCOMPARE(view->Data()->Size(), std::size_t(lines.size()));

        window->close();
        form->ErrorGroup->Item(0)->click();
        Click(form->gobtn);
        QVERIFY(!window->isVisible());
        form->Memo1Pairs->ShowPlot();
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), title);
    }

    // "Save image…" where the file system is full or a size limit stops the write: the box names
    // the system's reason and sits over the plot window, not the main one; nothing stays behind.
    void saveImageStopped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fullDisk");  // else a file size limit
        QTest::addColumn<QString>("reason");
        for (const char* name : {"plot.png", "plot.svg"}) {
            QTest::addRow("full disk, %s", name) << name << true << "No space left on device";
            QTest::addRow("size limit, %s", name) << name << false << "File too large";
        }
    }
    void saveImageStopped() {
        QFETCH(QString, name);
        QFETCH(bool, fullDisk);
        QFETCH(QString, reason);
        constexpr int kSmall = 4096;
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString dir = scratch.path();
        if (fullDisk && !MountSmallFileSystem(dir, kSmall))
            QSKIP("no tmpfs can be mounted here (needs root and a mount namespace)");
        const std::shared_ptr<void> unmount(nullptr, [&](void*) {
            if (fullDisk) UnmountSmallFileSystem(dir);
        });
        form->ErrorGroup->Item(0)->click();  // 10 V: 28224 pairs, a picture far above the limit
        Click(form->gobtn);
        PlotView* view = OpenPlot();
        QVERIFY(view != nullptr);
        PlotWindow* window = form->Memo1Pairs->Plot();
        const QString path = QDir(dir).filePath(name);
        // The main window active again when the dialog has gone, as a window manager may leave it.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
            form->activateWindow();
        });
        QWidget* owner = nullptr;
        recorder.onError = [&] { owner = MessageBoxes::Owner(); };
        {
            const std::unique_ptr<FileSizeLimit> limit(fullDisk ? nullptr : new FileSizeLimit(kSmall));
            window->findChild<QPushButton*>(QStringLiteral("saveImage"))->click();
        }
        QCOMPARE(recorder.errors, QStringList{"Cannot write " + path + ": " + reason + "."});
        QCOMPARE(owner, window);
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Plain marks and front diamonds stand out from the ground by 3:1 at least (WCAG contrast), on
    // the standard palette and on dark ones, those with dark accents too.
    void marksStandOut_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("standard") << QApplication::palette();
        QTest::newRow("dark") << DarkPalette(QColor(42, 130, 218), QColor());
        QTest::newRow("dark, dark accents") << DarkPalette(QColor(38, 79, 120), QColor(82, 24, 139));
        QPalette light = QApplication::palette();
        light.setColor(QPalette::Highlight, QColor(153, 193, 241));
        light.setColor(QPalette::LinkVisited, QColor(255, 200, 255));
        QTest::newRow("standard, light accents") << light;
    }
    void marksStandOut() {
        QFETCH(QPalette, palette);
        const PairPlot::Data data(form->W, Divider::Variable::Tap,
                                  {{1000, 1000, 0.05f}, {2000, 2000, 0.02f}, {3000, 3000, -0.04f}});
        QCOMPARE(data.FrontIndices(), (std::vector<std::size_t>{0, 1}));
        const QImage picture = PairPlot::Picture(data, kGoldenSize, palette);
        const PairPlot::Layout layout(data, kGoldenSize);
        const QColor ground = palette.color(QPalette::Base);
        QCOMPARE(picture.pixelColor(1, picture.height() - 1), ground);
        for (const std::size_t i : {0, 2}) {
            const QColor mark = picture.pixelColor(layout.At(data, i).toPoint());
            QVERIFY2(Contrast(mark, ground) >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3")
                                                                   .arg(mark.name(), ground.name())
                                                                   .arg(Contrast(mark, ground))));
        }
    }

    // A legend names the dots, the diamonds on their step line and the dashed lines; the error's
    // label is drawn over the marks (a raster too) and lies inside the frame, with room for a
    // wider font in an SVG viewer.
    void legendAndLabelsReadable_data() {
        QTest::addColumn<float>("error");
        QTest::addColumn<std::size_t>("pairs");
        QTest::newRow("1 V, raster") << 1.0f << PairPlot::kRasterThreshold + 1;
        QTest::newRow("10 V, marks") << 10.0f << std::size_t(2000);
        QTest::newRow("10 mV, marks") << 0.01f << std::size_t(2000);
    }
    void legendAndLabelsReadable() {
        QFETCH(float, error);
        QFETCH(std::size_t, pairs);
        Divider::WorkingValues inputs = form->W;
        inputs.MaxErr = error;
        std::vector<Divider::PairValues> many = ManyPairs(pairs);
        for (auto& pair : many) pair.deviation *= error / 0.01f;
        const PairPlot::Data data(inputs, Divider::Variable::Tap, std::move(many));
        const PairPlot::Layout layout(data, kGoldenSize);
        const QByteArray svg = PairPlot::Svg(data, kGoldenSize, form->palette());
        QCOMPARE(Elements(svg).count(QStringLiteral("error")), std::size_t(0));
        const std::vector<SvgText> texts = Texts(svg);
        QStringList all;
        for (const SvgText& t : texts) all << t.text;
        for (const char* entry : {"pair", "front: least error for its total", "accepted error"})
            QVERIFY2(all.contains(QLatin1String(entry)), qPrintable(all.join(" | ")));
        const auto label = std::find_if(texts.begin(), texts.end(), [](const SvgText& t) {
            return t.text.endsWith(QStringLiteral(" error")) && t.text != QStringLiteral("accepted error");
        });
        QVERIFY(label != texts.end());
        QVERIFY2(label->element > LastMark(svg), "drawn after the marks, the raster and the diamonds");
        const QRectF area = layout.Area();
        const double width = QFontMetricsF(label->font).horizontalAdvance(label->text);
        QVERIFY2(label->at.x() >= area.left() + 2 && label->at.x() + 1.3 * width <= area.right() - 2,
                 qPrintable(QStringLiteral("%1 at %2, %3 wide, frame %4..%5")
                                .arg(label->text)
                                .arg(label->at.x())
                                .arg(width)
                                .arg(area.left())
                                .arg(area.right())));
        QVERIFY(label->at.y() > area.top() && label->at.y() < area.bottom());

        // On the narrowest plot the window allows the legend's texts still lie on the picture.
        const QSize narrow(320, 220);
        const PairPlot::Layout small(data, narrow);
        int legend = 0;
        for (const SvgText& t : Texts(PairPlot::Svg(data, narrow, form->palette()))) {
            if (t.at.y() < small.Legend().top() || t.at.y() > small.Legend().bottom()) continue;
            ++legend;
            QVERIFY2(
                t.at.x() >= 0 && t.at.x() + QFontMetricsF(t.font).horizontalAdvance(t.text) <= narrow.width(),
                qPrintable(t.text));
        }
        QCOMPARE(legend, 3);
    }

    // The window opens wholly on the screen's available area, at a large scale factor too
    // (ui_test_plot_scale2: 400 x 400 to the program), its buttons shown.
    void windowFitsTheScreen() {
        SmallSearch();
        PlotView* view = OpenPlot();
        QVERIFY(view != nullptr);
        PlotWindow* window = form->Memo1Pairs->Plot();
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        QTRY_VERIFY2(area.contains(window->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                                            .arg(frame.x())
                                                                            .arg(frame.y())
                                                                            .arg(frame.width())
                                                                            .arg(frame.height())
                                                                            .arg(area.width())
                                                                            .arg(area.height())));
        QVERIFY(window->findChild<QPushButton*>(QStringLiteral("copyImage"))->isVisible());
    }

    // The plot on screen is drawn at the screen's device pixels (twice the window's in
    // ui_test_plot_scale2), not scaled up from a picture at the window's size.
    void drawnAtTheScreensRatio() {
        SmallSearch();
        PlotView* view = OpenPlot();
        QVERIFY(view != nullptr);
        const qreal ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        QCOMPARE(view->devicePixelRatioF(), ratio);
        const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), view->size() * ratio);
        QImage expected(view->size() * ratio, QImage::Format_RGB32);
        expected.setDevicePixelRatio(ratio);
        {
            QPainter painter(&expected);
            PairPlot::Draw(painter, *view->Data(), PairPlot::Layout(*view->Data(), view->size()),
                           view->palette());
        }
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != expected.pixel(x, y);
        QCOMPARE(differing, 0);
    }
};

QTEST_MAIN(PlotTest)
#include "test_plot.moc"
