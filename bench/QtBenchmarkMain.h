// SPDX-License-Identifier: MIT
// main() of a Google Benchmark program over the window: Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise, one QApplication around the runs, and a clean-up that drops
// the windows the benchmarks kept before the application goes.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QtGlobal>

template <class CleanUp>
int RunQtBenchmarks(int argc, char** argv, CleanUp cleanUp) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cleanUp();
    return 0;
}
