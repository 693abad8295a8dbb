// SPDX-License-Identifier: MIT
// The program block: create the main window and run the message loop.
#include <QApplication>
#include <QIcon>

#include "Vardin1.h"

int main(int argc, char* argv[]) {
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
