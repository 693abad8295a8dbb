// SPDX-License-Identifier: MIT
// The program block: create the main window and run the message loop.
#include <QApplication>
#include <QIcon>

#include "CommandLine.h"
#include "Vardin1.h"

int main(int argc, char* argv[]) {
    // --help and --version answer before QApplication, so they work without a display.
    if (const int code = Vardin::InfoOption(argc, argv, stdout); code >= 0) return code;

    // The window system: X11 first (directly or through XWayland), where the window is placed and
    // sized as designed; native Wayland where no X server is at hand. The user's own choice wins.
    // Programs started from the window (browser, mail client) get the environment as it was.
    const bool choosePlatform = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (choosePlatform) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    QApplication application(argc, argv);
    if (choosePlatform) qunsetenv("QT_QPA_PLATFORM");

    QApplication::setApplicationName(QStringLiteral("Vardin"));
    QApplication::setDesktopFileName(QStringLiteral("vardin"));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/vardin-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    TForm1 form;
    Form1 = &form;
    form.show();
    return QApplication::exec();
}
