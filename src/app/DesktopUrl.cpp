// SPDX-License-Identifier: MIT
#include "DesktopUrl.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtGlobal>
#include <memory>

#include "MessageBoxes.h"

namespace DesktopUrl {

namespace {

// Where Qt's own services would start xdg-open detached: X11 or Wayland, no Flatpak or Snap portal.
QString XdgOpen() {
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) return {};
    if (qEnvironmentVariableIsSet("FLATPAK_ID") || qEnvironmentVariableIsSet("SNAP")) return {};
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

// xdg-open refuses within moments; an exit after this long is not its answer.
constexpr qint64 kOwnAnswerMs = 10000;

}  // namespace

void Open(const QUrl& url, QObject* context, std::function<void()> refused) {
    const QString program = XdgOpen();
    if (program.isEmpty()) {
        if (!QDesktopServices::openUrl(url)) refused();
        return;
    }
    // The URL is one argument of its own: no shell sees it. The process object lives until
    // xdg-open ends (or with context): a browser it starts in the foreground keeps it running.
    auto* process = new QProcess(context);
    process->setProgram(program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void()>>(std::move(refused));
    QElapsedTimer started;
    started.start();
    QObject::connect(process, &QProcess::finished, process,
                     [process, report, started](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // Later, the status is that of a browser xdg-open ran, no longer its own.
                         if (started.elapsed() > kOwnAnswerMs) return;
                         if (status != QProcess::NormalExit || code != 0) MessageBoxes::Guarded(*report);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        process->deleteLater();
        MessageBoxes::Guarded(*report);
    });
    process->start();
}

}  // namespace DesktopUrl
