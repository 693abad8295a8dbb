// SPDX-License-Identifier: MIT
// The program block: create the main window and run the message loop.
#include <QApplication>
#include <QIcon>

#include "CommandLine.h"
#include "Vardin1.h"

int main(int argc, char* argv[]) {
    // --help and --version answer before QApplication, so they work without a display.
    if (const int code = Vardin::InfoOption(argc, argv, stdout); code >= 0) return code;

    QApplication application(argc, argv);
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
