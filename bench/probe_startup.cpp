// SPDX-License-Identifier: MIT
// Start-up and memory probe: prints the wall-clock time (ns since the epoch) at which the
// window is shown and the event loop runs, then clicks "go" with every pair listed and
// prints the resident memory. Driven by bench/startup.sh.
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "Vardin1.h"

namespace {

long ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    QTimer::singleShot(0, &form, [&] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("ready_ns %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
        form.ErrorGroup->Item(0)->click();
        form.gobtn->click();
        form.repaint();
        std::printf("rss_kib %ld\n", ResidentKiB());
        std::fflush(stdout);
        QApplication::quit();
    });
    return QApplication::exec();
}
