// SPDX-License-Identifier: MIT
// Lays the window out on the current display without mapping it and prints where controls sit in its
// client area ("name x y width height"), so that the window test clicks the real program at the places
// this display's fonts and style give them.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>
#include <initializer_list>

#include "Vardin1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    QApplication::processEvents();
    for (const QWidget* w : std::initializer_list<const QWidget*>{form.gobtn, form.Memo1}) {
        const QPoint origin = w->mapTo(&form, QPoint(0, 0));
        std::printf("%s %d %d %d %d\n", qPrintable(w->objectName()), origin.x(), origin.y(), w->width(),
                    w->height());
    }
    return 0;
}
