// SPDX-License-Identifier: MIT
// The plot of a search's pairs in the real windows, offscreen: opening it from the memo, one
// repaint of the shown plot, one full drawing at its size, and the hit test under the pointer;
// for the 10 V search (28224 pairs, single marks) and for searches listing about one and three
// million pairs (the density raster), with each search's own click on "go" beside it.
//   VARDIN_PLOT_PICTURES=<dir>  also saves each plot as shown, for looking at.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <random>

#include "Controls.h"
#include "MemoPairs.h"
#include "PairPlot.h"
#include "PlotWindow.h"
#include "QtBenchmarkMain.h"
#include "Vardin1.h"

namespace {

// The 10 V search over the default bounds (28224 pairs), over 1e-8 to 1e34 ohm (1008 E24 values
// each way: 1016064 pairs) or over 1e-37 to 1e38 ohm (3240000 pairs).
enum Size { k28k = 0, k1M = 1, k3M = 2 };

struct Bounds {
    const char* min;
    const char* max;
};
constexpr Bounds kBounds[] = {{"1", "10e6"}, {"1e-8", "1e34"}, {"1e-37", "1e38"}};

std::unique_ptr<TForm1> g_forms[3];

TForm1& Form(int size) {
    std::unique_ptr<TForm1>& form = g_forms[size];
    if (!form) {
        form = std::make_unique<TForm1>('.');
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) std::abort();
        form->ErrorGroup->Item(0)->click();
        for (QLineEdit* min : {form->rumin, form->rlmin}) min->setText(QLatin1String(kBounds[size].min));
        for (QLineEdit* max : {form->rumax, form->rlmax}) max->setText(QLatin1String(kBounds[size].max));
        QTest::mouseClick(form->gobtn, Qt::LeftButton);
    }
    return *form;
}

PlotView* OpenPlot(TForm1& form) {
    form.Memo1Pairs->ShowPlot();
    PlotView* view = form.Memo1Pairs->Plot()->View();
    view->repaint();
    return view;
}

PlotView* ShownPlot(int size) {
    TForm1& form = Form(size);
    PlotWindow* plot = form.Memo1Pairs->Plot();
    if (plot == nullptr || plot->View()->Data()->Size() != form.Memo1Pairs->Pairs()) {
        PlotView* view = OpenPlot(form);
        if (!QTest::qWaitForWindowExposed(view->window())) std::abort();
        QCoreApplication::processEvents();
        const QString dir = qEnvironmentVariable("VARDIN_PLOT_PICTURES");
        if (!dir.isEmpty()) view->window()->grab().save(dir + QStringLiteral("/plot-%1.png").arg(size));
        return view;
    }
    return plot->View();
}

// The memo's search again: search, memo fill and repaint.
void BM_GoClick(benchmark::State& state) {
    TForm1& form = Form(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QTest::mouseClick(form.gobtn, Qt::LeftButton);
        form.repaint();
    }
    state.counters["pairs"] = static_cast<double>(form.Memo1Pairs->Pairs());
}

// From the menu entry to the plot on screen: the data and its front, the layout, the index and
// the first drawing.
void BM_PlotOpen(benchmark::State& state) {
    TForm1& form = Form(static_cast<int>(state.range(0)));
    ShownPlot(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        OpenPlot(form);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pairs"] = static_cast<double>(form.Memo1Pairs->Pairs());
}

// A repaint of the shown plot (a walked front mark's ring over the kept picture).
void BM_PlotRepaint(benchmark::State& state) {
    PlotView* view = ShownPlot(static_cast<int>(state.range(0)));
    for (auto _ : state) view->repaint();
}

// The whole picture drawn again at the view's size, as after a resize.
void BM_PlotDraw(benchmark::State& state) {
    PlotView* view = ShownPlot(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QImage picture = PairPlot::Picture(*view->Data(), view->size(), view->palette());
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// The pair under the pointer at random places of the plot area.
void BM_HoverHit(benchmark::State& state) {
    PlotView* view = ShownPlot(static_cast<int>(state.range(0)));
    const PairPlot::Layout layout(*view->Data(), view->size());
    const PairPlot::Index index(*view->Data(), layout);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> x(layout.Area().left(), layout.Area().right());
    std::uniform_real_distribution<double> y(layout.Area().top(), layout.Area().bottom());
    std::vector<QPointF> places(4096);
    for (auto& place : places) place = QPointF(x(random), y(random));
    std::size_t k = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        hits += index.Hit(places[k++ % places.size()]).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// A pick of the last pair: its memo line found, selected and scrolled to.
void BM_PickLastLine(benchmark::State& state) {
    PlotView* view = ShownPlot(static_cast<int>(state.range(0)));
    const std::size_t last = view->Data()->Size() - 1;
    for (auto _ : state) view->picked(last);
}

}  // namespace

BENCHMARK(BM_GoClick)->Arg(k28k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GoClick)
    ->DenseRange(k1M, k3M)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlotOpen)->Arg(k28k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlotOpen)
    ->DenseRange(k1M, k3M)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlotRepaint)
    ->DenseRange(k28k, k3M)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlotDraw)
    ->DenseRange(k28k, k3M)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PickLastLine)
    ->DenseRange(k28k, k3M)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HoverHit)
    ->DenseRange(k28k, k3M)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] {
        for (auto& form : g_forms) form.reset();
    });
}
