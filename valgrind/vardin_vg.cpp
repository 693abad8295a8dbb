// SPDX-License-Identifier: MIT
// Start-up, a default search ("go") and a window close of the real window, as the
// program runs them, for valgrind memcheck. Error boxes are recorded, not shown.
// Exit status: 0 after a search that listed lines without an error report.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "MessageBoxes.h"
#include "Vardin1.h"

namespace {

class Recorder : public MessageBoxes::Presenter {
public:
    void ShowError(const QString& text) override {
        std::fprintf(stderr, "error box: %s\n", qPrintable(text));
        ++errors;
    }
    void Confirm(const QString& caption, const QString& text) override {
        std::fprintf(stderr, "dialog %s: %s\n", qPrintable(caption), qPrintable(text));
        ++errors;
    }
    void Inform(const QString& text) override {
        std::fprintf(stderr, "information box: %s\n", qPrintable(text));
        ++errors;
    }
    int errors = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vardin"));
    Recorder recorder;
    MessageBoxes::Install(&recorder);

    int lines = 0;
    {
        TForm1 form;
        Form1 = &form;
        form.show();
        QTimer::singleShot(0, &form, [&] {
            form.gobtn->click();
            const QString text = form.Memo1->toPlainText();
            lines = text.isEmpty() ? 0 : static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
            form.close();  // the last window: the loop ends
        });
        QApplication::exec();
    }
    MessageBoxes::Install(nullptr);
    std::fprintf(stderr, "search listed %d lines, %d error reports\n", lines, recorder.errors);
    return lines > 0 && recorder.errors == 0 ? 0 : 3;
}
