// The program block: create the main window and run the message loop.
#include <QApplication>

#include "Vardin1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vardin"));
    TForm1 form;
    Form1 = &form;
    form.show();
    return QApplication::exec();
}
