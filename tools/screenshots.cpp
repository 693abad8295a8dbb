// SPDX-License-Identifier: MIT
// Makes the README's screenshots from the real window, one per page, worked as a user would:
//   AutoFit  after a click on "go" with the defaults,
//   Plot     the plot of that search's pairs, opened from the memo, the front walked to its second pair,
//   Tune     after a click on the lower resistor of the schematic and one step of the track bar,
//   About    after a click on "about",
//   Circuit  with a regulator's feedback pin typed in: its bias current, a total window, 1 % on the voltages,
//   Combine  4.99 kOhm from up to three E24 resistors within 0.01 %, after a click on "Combine".
// usage: vardin_screenshots [DIR]   (default: docs), best run with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "MemoPairs.h"
#include "PlotWindow.h"
#include "Vardin1.h"

namespace {

bool Save(QWidget& window, const QDir& dir, const char* page) {
    QApplication::processEvents();
    const QString path = dir.filePath(QStringLiteral("screenshot-%1.png").arg(QLatin1String(page)));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

void ClickTab(TForm1& form, int index) {
    QTabBar* bar = form.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    TForm1 form;
    Form1 = &form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;

    QTest::mouseClick(form.gobtn, Qt::LeftButton);
    if (form.Memo1->toPlainText().isEmpty()) {
        std::fprintf(stderr, "go listed nothing\n");
        return 1;
    }
    if (!Save(form, dir, "autofit")) return 1;

    form.Memo1Pairs->ShowPlot();
    PlotWindow* plot = form.Memo1Pairs->Plot();
    if (plot == nullptr || !QTest::qWaitForWindowExposed(plot)) {
        std::fprintf(stderr, "the plot does not open\n");
        return 1;
    }
    plot->resize(640, 400);
    QTest::keyClick(plot->View(), Qt::Key_Right);
    QTest::keyClick(plot->View(), Qt::Key_Right);
    if (!Save(*plot, dir, "plot")) return 1;
    plot->close();

    ClickTab(form, 1);
    QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(25, 150));
    form.FineTune->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (form.PageControl1->currentWidget() != form.Tune || form.W.ParSel != Divider::Selection::Lower) {
        std::fprintf(stderr, "the lower resistor is not selected on the Tune page\n");
        return 1;
    }
    if (!Save(form, dir, "tune")) return 1;

    ClickTab(form, 2);
    QTest::mouseClick(form.about, Qt::LeftButton);
    if (form.PageControl1->currentWidget() != form.AboutSheet || form.Memo1->toPlainText().isEmpty()) {
        std::fprintf(stderr, "the about story is not shown\n");
        return 1;
    }
    if (!Save(form, dir, "about")) return 1;

    ClickTab(form, 3);
    QTest::keyClicks(form.TapCurrentEdit, QStringLiteral("20e-9"));
    QTest::keyClicks(form.TotalMinEdit, QStringLiteral("20e3"));
    QTest::keyClicks(form.TotalMaxEdit, QStringLiteral("200e3"));
    QTest::keyClicks(form.VoltageTolEdit, QStringLiteral("1%"));
    form.VoltageTolEdit->setFocus();
    if (form.PageControl1->currentWidget() != form.CircuitSheet) {
        std::fprintf(stderr, "the Circuit page is not in front\n");
        return 1;
    }
    if (!Save(form, dir, "circuit")) return 1;

    ClickTab(form, 4);
    QTest::keyClicks(form.TargetEdit, QStringLiteral("4990"));
    form.PartsSel->setCurrentIndex(1);
    form.CombineErrorEdit->setText(QStringLiteral("0.01%"));
    QTest::mouseClick(form.CombineBtn, Qt::LeftButton);
    if (form.PageControl1->currentWidget() != form.CombineSheet ||
        form.CombineMemo->toPlainText().count(QLatin1Char('\n')) < 1) {
        std::fprintf(stderr, "the Combine page lists no combinations\n");
        return 1;
    }
    return Save(form, dir, "combine") ? 0 : 1;
}
