// SPDX-License-Identifier: MIT
// Runs the main window on the platform the environment names (the Wayland test gives a headless
// compositor) and asks for what a user or the compositor can ask for: maximise, full screen and other
// sizes, then one malformed number and a click on "go". Prints "ok: ..." per check and
// "FAIL: ..." on the first failure (exit 1). A fatal protocol error ends the process from inside Qt,
// so the caller also checks the exit code and that the last line is "done".
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "ErrorDialog.h"
#include "Vardin1.h"

namespace {

void Ok(const QString& what) { std::printf("ok: %s\n", qPrintable(what)), std::fflush(stdout); }

[[noreturn]] void Fail(const QString& what) {
    std::printf("FAIL: %s\n", qPrintable(what));
    std::fflush(stdout);
    std::exit(1);
}

void Check(bool condition, const QString& what) {
    if (!condition) Fail(what);
    Ok(what);
}

// Lets the compositor answer: events for ms milliseconds, or until done() holds (then a little more).
bool Settle(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QTest::qWait(50);
        if (done()) {
            QTest::qWait(300);
            return done();
        }
    }
    return done();
}

QString Describe(const TForm1& form) {
    const QRect f = form.frameGeometry();
    return QStringLiteral("frame %1 x %2, client %3 x %4, memo height %5, states %6")
        .arg(f.width())
        .arg(f.height())
        .arg(form.width())
        .arg(form.height())
        .arg(form.Memo1->height())
        .arg(static_cast<int>(form.windowHandle()->windowStates()));
}

// The resize rule as a user sees it: outer width 430, outer height at least 400, the memo's bottom
// 5 pixels above the client area's.
bool RuleHolds(const TForm1& form) {
    const QRect f = form.frameGeometry();
    return f.width() == 430 && f.height() >= 400 &&
           form.Memo1->y() + form.Memo1->height() == form.height() - 5 &&
           form.windowHandle()->windowStates() == Qt::WindowNoState;
}

// Records what a state change request went through: a maximised or full-screen state, the widest frame.
class StateWatch : public QObject {
public:
    explicit StateWatch(QWidget& form) : form_(form) { form.installEventFilter(this); }
    void Reset() { changed = false, widest = 0; }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange &&
            (form_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            changed = true;
        if (event->type() == QEvent::Resize) widest = std::max(widest, form_.frameGeometry().width());
        return false;
    }
    bool changed = false;
    int widest = 0;

private:
    QWidget& form_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    TForm1 form;
    Form1 = &form;
    form.show();
    Check(QTest::qWaitForWindowExposed(&form, 10000), QStringLiteral("the window is shown"));
    Check(Settle([&] { return RuleHolds(form); }), QStringLiteral("shown: ") + Describe(form));

    // Maximise and full screen, each asked for twice: the window survives and keeps the rule.
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"maximise", [&] { form.showMaximized(); }},
        {"full screen", [&] { form.showFullScreen(); }},
        {"maximise again", [&] { form.setWindowState(Qt::WindowMaximized); }},
        {"full screen again", [&] { form.windowHandle()->showFullScreen(); }},
    };
    StateWatch watch(form);
    for (const auto& [name, request] : requests) {
        watch.Reset();
        request();
        QTest::qWait(500);
        Check(Settle([&] { return RuleHolds(form); }),
              QStringLiteral("after %1: %2").arg(QLatin1String(name), Describe(form)));
        // That the compositor's size was really taken (so that the way back was tested).
        Check(watch.changed && watch.widest > 430,
              QStringLiteral("%1 went through the compositor's state, %2 wide")
                  .arg(QLatin1String(name))
                  .arg(watch.widest));
    }

    // Resize requests: the width stays 430, the height at least 400.
    for (const QSize size : {QSize(600, 300), QSize(200, 700), QSize(1000, 1000), QSize(100, 100)}) {
        form.resize(size);
        Check(Settle([&] { return RuleHolds(form) && form.frameGeometry().height() >= 400; }),
              QStringLiteral("after a resize to %1 x %2: %3")
                  .arg(size.width())
                  .arg(size.height())
                  .arg(Describe(form)));
    }

    // One malformed number and one click on "go": one error box, dismissed by its OK button.
    int boxes = 0;
    QString text;
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<TErrorDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box->property("seen").toBool()) return;
        box->setProperty("seen", true);
        ++boxes;
        text = box->Message()->toPlainText();
        QTimer::singleShot(300, box, [box] {
            QTest::mouseClick(box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
    });
    boxWatch.start(50);
    // Set, not typed: key events need a seat, and the headless compositor has none (Qt's text input
    // support then crashes).
    form.UHEdit->setText(QStringLiteral("x"));
    QTest::mouseClick(form.gobtn, Qt::LeftButton);
    QTest::qWait(1000);
    boxWatch.stop();
    Check(boxes == 1 && text == QStringLiteral("'x' is not a valid floating point value."),
          QStringLiteral("one error box (%1 shown), text \"%2\"").arg(boxes).arg(text));
    Check(form.isVisible() && QApplication::activeModalWidget() == nullptr,
          QStringLiteral("the box is gone, the window is still shown"));
    std::printf("done\n");
    return 0;
}
