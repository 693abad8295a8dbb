// SPDX-License-Identifier: MIT
// The whole "go" click in the real window, offscreen, against the core search and
// against filling the memo one line at a time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "Divider.h"
#include "Memo.h"
#include "QtBenchmarkMain.h"
#include "Vardin1.h"

namespace {

std::unique_ptr<TForm1> g_form;

TForm1& Form() {
    if (!g_form) {
        g_form = std::make_unique<TForm1>('.');
        g_form->show();
        if (!QTest::qWaitForWindowExposed(g_form.get())) std::abort();
        g_form->ErrorGroup->Item(0)->click();  // 10 V: every pair is listed
    }
    return *g_form;
}

void BM_GoClickAllLines(benchmark::State& state) {
    TForm1& form = Form();
    for (auto _ : state) {
        QTest::mouseClick(form.gobtn, Qt::LeftButton);
        form.repaint();
        state.PauseTiming();
        if (form.Memo1->toPlainText().count(QLatin1Char('\n')) != 28223)
            state.SkipWithError("wrong line count");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_CoreSearchAllLines(benchmark::State& state) {
    std::string text;
    for (auto _ : state) {
        Divider::WorkingValues w = Divider::DefaultSearchInputs();
        w.MaxErr = 10.0f;
        text.clear();
        Divider::Search(w, Divider::Variable::Tap, {}, [&](std::string_view line) {
            text.append(line);
            text += '\n';
        });
        benchmark::DoNotOptimize(text.data());
    }
}

// 1 ohm .. 1e30 ohm on E24: 720 x 720 pairs, all listed; the memo scrolls to its end afterwards.
void BM_GoClickFullRange(benchmark::State& state) {
    TForm1 form('.');
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("window not exposed");
    form.ErrorGroup->Item(0)->click();
    form.rumax->setText(QStringLiteral("1e30"));
    form.rlmax->setText(QStringLiteral("1e30"));
    for (auto _ : state) {
        QTest::mouseClick(form.gobtn, Qt::LeftButton);
        form.repaint();
    }
    if (form.Memo1->toPlainText().count(QLatin1Char('\n')) != 720 * 720 - 1)
        state.SkipWithError("wrong line count");
    form.Memo1->moveCursor(QTextCursor::End);
    form.repaint();
}

// The memo's share of the click: the click's text, 16 lines a block as the click joins them, into
// a memo of Memo1's size after the previous text is cleared, then repainted.
void BM_MemoFillAllLines(benchmark::State& state) {
    TForm1& form = Form();
    QTest::mouseClick(form.gobtn, Qt::LeftButton);
    const QStringList lines = form.Memo1->toPlainText().split(QLatin1Char('\n'));
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) text += i % 16 == 0 ? QChar(u'\n') : QChar(QChar::LineSeparator);
        text += lines[i];
    }
    TMemo memo;
    memo.resize(form.Memo1->size());
    memo.setFont(form.Memo1->font());
    memo.show();
    for (auto _ : state) {
        memo.clear();
        memo.AppendLines(text);
        memo.repaint();
    }
    if (memo.toPlainText() != form.Memo1->toPlainText()) state.SkipWithError("the memo's text differs");
}

// The naive way: one append per line.
void BM_AppendLineByLine(benchmark::State& state) {
    TForm1& form = Form();
    QTest::mouseClick(form.gobtn, Qt::LeftButton);
    const QStringList lines = form.Memo1->toPlainText().split(QLatin1Char('\n'));
    QPlainTextEdit memo;
    memo.resize(form.Memo1->size());
    memo.setFont(form.Memo1->font());
    memo.show();
    for (auto _ : state) {
        memo.clear();
        for (const QString& line : lines) memo.appendPlainText(line);
        memo.repaint();
    }
}

}  // namespace

BENCHMARK(BM_GoClickAllLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CoreSearchAllLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MemoFillAllLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GoClickFullRange)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AppendLineByLine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] { g_form.reset(); });
}
