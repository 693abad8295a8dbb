// SPDX-License-Identifier: MIT
// Time and memory of the memo's "Copy as CSV" and "Save as CSV…" after a search that lists
// every pair from 1e-37 to 1e38 ohm on E24 (1800 x 1800 pairs at 10 V). One action a run, as
// the peak resident memory belongs to the process:
//   bench_ui_csv copy        the CSV onto the clipboard
//   bench_ui_csv save DIR    the CSV into DIR/pairs.csv
//   bench_ui_csv menus       the CSV onto the clipboard, then the context menus of a text box and
//                            of the memo opened and closed 5 times each (time a menu, the
//                            peak measured from after the copy)
// Prints the times and the resident memory before, at the peak of and after the action; the
// peak is reset (clear_refs) after the search, so it is the action's own.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "Vardin1.h"

namespace {

long StatusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<int>(std::strlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

double Mib(long kib) { return static_cast<double>(kib) / 1024.0; }

bool ResetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

double Ms(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Opens w's context menu as the menu key does, and closes it; false where none opened.
bool OpenMenu(QWidget* w) {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(w, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return false;
    menu->close();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString action = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool menus = action == QLatin1String("menus");
    if ((action != QLatin1String("copy") && action != QLatin1String("save") && !menus) ||
        (action == QLatin1String("save") && argc < 3)) {
        std::fprintf(stderr, "usage: bench_ui_csv copy | save DIR | menus\n");
        return 2;
    }
    TForm1 form('.');
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;
    form.ErrorGroup->Item(0)->click();  // 10 V: every pair is listed
    for (QLineEdit* min : {form.rumin, form.rlmin}) min->setText(QStringLiteral("1e-37"));
    for (QLineEdit* max : {form.rumax, form.rlmax}) max->setText(QStringLiteral("1e38"));

    const long base = StatusKiB("VmRSS:");
    const double goMs = Ms([&] { form.gobtn->click(); });
    QApplication::processEvents();
    if (!form.Memo1Pairs->Valid()) {
        std::fprintf(stderr, "the search left no CSV\n");
        return 1;
    }
    const long afterGo = StatusKiB("VmRSS:");
    const long goPeak = StatusKiB("VmHWM:");
    const bool peakReset = ResetPeak();

    qint64 csvBytes = 0;
    double actionMs = 0;
    if (action == QLatin1String("copy")) {
        actionMs = Ms([&] { form.Memo1Pairs->CopyAsCsv(); });
    } else if (menus) {
        const double copyMs = Ms([&] { form.Memo1Pairs->CopyAsCsv(); });
        const long afterCopy = StatusKiB("VmRSS:");
        ResetPeak();
        constexpr int kOpenings = 5;
        for (QWidget* box : {static_cast<QWidget*>(form.UHEdit), static_cast<QWidget*>(form.Memo1)}) {
            bool opened = true;
            const double ms = Ms([&] {
                for (int k = 0; k < kOpenings; ++k) opened = OpenMenu(box) && opened;
            });
            std::printf("%s menu: %.1f ms an opening%s\n", qPrintable(box->objectName()), ms / kOpenings,
                        opened ? "" : " [no menu opened]");
        }
        std::printf("copy %.0f ms; menus: RSS %.0f -> %.0f MiB, peak %.0f MiB (+%.0f MiB over the copy)\n",
                    copyMs, Mib(afterCopy), Mib(StatusKiB("VmRSS:")), Mib(StatusKiB("VmHWM:")),
                    Mib(StatusKiB("VmHWM:") - afterCopy));
        return 0;
    } else {
        const QString path = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("pairs.csv"));
        actionMs = Ms([&] { form.Memo1Pairs->SaveAsCsv(path); });
        csvBytes = QFileInfo(path).size();
    }
    const long peak = StatusKiB("VmHWM:");
    const long after = StatusKiB("VmRSS:");
    if (action == QLatin1String("copy")) csvBytes = QGuiApplication::clipboard()->text().size();

    const QString memo = form.Memo1->toPlainText();
    const auto lines = memo.count(QLatin1Char('\n')) + 1;
    std::printf("lines %lld, memo text %.1f MiB (UTF-16), CSV %.1f MiB (%s)\n", static_cast<long long>(lines),
                static_cast<double>(memo.size()) * 2 / 1048576.0, static_cast<double>(csvBytes) / 1048576.0,
                action == QLatin1String("copy") ? "characters" : "bytes");
    std::printf("go %.0f ms: RSS %.0f -> %.0f MiB, peak %.0f MiB\n", goMs, Mib(base), Mib(afterGo),
                Mib(goPeak));
    std::printf("%s %.0f ms: RSS %.0f -> %.0f MiB, peak %.0f MiB (+%.0f MiB)%s\n", argv[1], actionMs,
                Mib(afterGo), Mib(after), Mib(peak), Mib(peak - afterGo),
                peakReset ? "" : " [peak not reset: includes the search]");
    return 0;
}
