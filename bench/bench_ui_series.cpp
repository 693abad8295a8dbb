// SPDX-License-Identifier: MIT
// An E192 search with the default bounds (1344 x 1344 pairs at 10 mV) shown in the window, against the
// same job in vardin-cli writing its text to a file; both in one run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "QtBenchmarkMain.h"
#include "Vardin1.h"

namespace {

constexpr int kE192 = 5;  // ReiheSel item

std::unique_ptr<TForm1> g_form;

TForm1& Form() {
    if (!g_form) {
        g_form = std::make_unique<TForm1>('.');
        g_form->show();
        if (!QTest::qWaitForWindowExposed(g_form.get())) std::abort();
        g_form->ReiheSel->setCurrentIndex(kE192);
        g_form->ReiheSelChange();
    }
    return *g_form;
}

// The header and the lines, as the CLI writes them.
QByteArray WindowText(const TForm1& form) {
    return (form.header->text() + '\n' + form.Memo1->toPlainText() + '\n').toLatin1();
}

void BM_GoClickE192(benchmark::State& state) {
    TForm1& form = Form();
    for (auto _ : state) {
        QTest::mouseClick(form.gobtn, Qt::LeftButton);
        form.repaint();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(form.Memo1->toPlainText().count(QLatin1Char('\n')) + 1);
}

void BM_CliE192ToFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e192.txt"));
    for (auto _ : state) {
        QProcess cli;
        cli.setStandardOutputFile(path);
        cli.start(QStringLiteral(VARDIN_CLI),
                  {QStringLiteral("divider"), QStringLiteral("--series"), QStringLiteral("E192"),
                   QStringLiteral("--format"), QStringLiteral("text")});
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0) state.SkipWithError("vardin-cli failed");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no output");
        return;
    }
    // The same job: the window's text is the file's.
    TForm1& form = Form();
    QTest::mouseClick(form.gobtn, Qt::LeftButton);
    if (file.readAll() != WindowText(form)) state.SkipWithError("the window's text differs from the CLI's");
}

}  // namespace

BENCHMARK(BM_GoClickE192)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CliE192ToFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] { g_form.reset(); });
}
