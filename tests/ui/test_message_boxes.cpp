// SPDX-License-Identifier: MIT
// The real error box, raised by bad text pasted into the window: it shows the whole message
// (a NUL included) and stays on the screen however long the message is.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "Contact.h"
#include "ErrorDialog.h"
#include "MemoPairs.h"
#include "MessageBoxes.h"
#include "UrlSink.h"
#include "Vardin1.h"
#include "WindowFixture.h"

namespace {

// The real boxes for its lifetime instead of the recorder.
class RealBoxes {
public:
    RealBoxes() : previous_(MessageBoxes::Install(nullptr)) {}
    ~RealBoxes() { MessageBoxes::Install(previous_); }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

private:
    MessageBoxes::Presenter* previous_;
};

// What the box showed while it was up.
struct Seen {
    bool shown = false;
    QString title;
    QRect frame;
    QRect screen;
    QStringList buttons;
    bool icon = false;
    QString text;
    bool selectable = false;
    bool wrapsAnywhere = false;
    int scrollRange = 0;
    int scrolledTo = -1;
    int areaHeight = 0;
    int lineSpacing = 0;
    bool okFocused = false;
    QWidget* parent = nullptr;
    QWindow* transientParent = nullptr;
};

QString Malformed(const QString& text) {
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value.");
}

}  // namespace

class MessageBoxesTest : public WindowFixture {
    Q_OBJECT

public:
    MessageBoxesTest() : WindowFixture(Start::ActiveWindow) {}  // keys go to its focus widget

private:
    // Pastes text into the box as a user does: all selected, Ctrl+V.
    void Paste(QLineEdit* edit, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    // Clicks w; the real box it raises is read, scrolled to its end with the keyboard and closed
    // with a click on OK (or by close when it has no OK).
    Seen ClickAndReadBox(QWidget* w) {
        return ReadBox([w] { QTest::mouseClick(w, Qt::LeftButton); });
    }
    // The same for the box that act raises.
    Seen ReadBox(const std::function<void()>& act) {
        const RealBoxes real;
        Seen seen;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible() || seen.shown) return;
            seen.shown = true;
            seen.title = modal->windowTitle();
            seen.frame = modal->frameGeometry();
            seen.screen = modal->screen()->availableGeometry();
            seen.parent = modal->parentWidget();
            seen.transientParent = modal->windowHandle()->transientParent();
            for (auto* b : modal->findChildren<QAbstractButton*>())
                if (b->isVisible()) seen.buttons << b->text().remove(QLatin1Char('&'));
            for (auto* label : modal->findChildren<QLabel*>())
                if (label->isVisible() && !label->pixmap().isNull()) seen.icon = true;
            QPushButton* ok = nullptr;
            for (auto* b : modal->findChildren<QPushButton*>())
                if (b->text().remove(QLatin1Char('&')) == QLatin1String("OK")) ok = b;
            seen.okFocused = ok != nullptr && modal->focusWidget() == ok;
            if (auto* area = modal->findChild<QTextEdit*>()) {
                seen.text = area->toPlainText();
                seen.selectable = area->textInteractionFlags().testFlag(Qt::TextSelectableByMouse) &&
                                  area->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard);
                seen.wrapsAnywhere = area->wordWrapMode() == QTextOption::WrapAnywhere;
                seen.scrollRange = area->verticalScrollBar()->maximum();
                seen.areaHeight = area->height();
                seen.lineSpacing = area->fontMetrics().lineSpacing();
                QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
                QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
                seen.scrolledTo = area->verticalScrollBar()->value();
            } else if (auto* box = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                seen.text = box->text();
                seen.selectable = box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse) &&
                                  box->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard);
            }
            if (ok != nullptr)
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                modal->close();
        });
        poll.start();
        act();
        poll.stop();
        return seen;
    }

private slots:
    // A NUL in the text does not end the message: the presenter gets all of it, and so does
    // the box's text.
    void nulInTheTextIsShownWhole() {
        const QString pasted = QStringLiteral("1.") + QChar(0) + QStringLiteral("5 V");
        Paste(form->UHEdit, pasted);
        QCOMPARE(form->UHEdit->text(), pasted);
        const QString expected = Malformed(pasted);

        Click(form->gobtn);
        QCOMPARE(recorder.errors, QStringList{expected});

        const Seen seen = ClickAndReadBox(form->gobtn);
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, expected);
    }

    // A 5,000-character token: the box keeps the error icon, the one OK button and the
    // program's name, and fits on the screen; the whole message is in a selectable area that
    // wraps the token and scrolls to its end.
    void longMessageFitsTheScreen() {
        const QString token(5000, QLatin1Char('7'));
        const QString pasted = token + QLatin1Char('x');
        Paste(form->UHEdit, pasted);
        QCOMPARE(form->UHEdit->text().size(), 5001);

        Click(form->gobtn);
        QCOMPARE(recorder.errors, QStringList{Malformed(pasted)});

        const Seen seen = ClickAndReadBox(form->gobtn);
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Vardin"));
        QCOMPARE(seen.buttons, QStringList{"OK"});
        QVERIFY(seen.icon);
        QVERIFY2(seen.screen.contains(seen.frame),
                 qPrintable(QStringLiteral("box %1,%2 %3x%4 on a %5x%6 screen")
                                .arg(seen.frame.x())
                                .arg(seen.frame.y())
                                .arg(seen.frame.width())
                                .arg(seen.frame.height())
                                .arg(seen.screen.width())
                                .arg(seen.screen.height())));
        QCOMPARE(seen.text, Malformed(pasted));
        QVERIFY(seen.okFocused);
        QVERIFY(seen.selectable);
        QVERIFY(seen.wrapsAnywhere);
        QVERIFY(seen.scrollRange > 0);
        QVERIFY(seen.scrolledTo >= seen.scrollRange - seen.lineSpacing);
        QVERIFY(seen.areaHeight <= TErrorDialog::kMaxLines * seen.lineSpacing + 8);
        QVERIFY(seen.areaHeight <= seen.screen.height() / 2);
        QVERIFY(form->isVisible());
    }

    // A failed save whose file dialog has just closed, with no window active: the box sits over
    // the main window, not over the screen.
    void failedSaveBoxSitsOverTheWindow() {
        Click(form->gobtn);
        {
            QDialog dialog(form.get());
            dialog.show();
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
        }
        QTRY_COMPARE(QApplication::activeWindow(), nullptr);
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QStringLiteral("no/such/folder.csv"));
        const Seen seen = ReadBox([&] { MessageBoxes::Guarded([&] { form->Memo1Pairs->SaveAsCsv(path); }); });
        QVERIFY(seen.shown);
        QVERIFY(seen.text.startsWith(QStringLiteral("Cannot write ") + path + QStringLiteral(": ")));
        QCOMPARE(seen.parent, form.get());
        QCOMPARE(seen.transientParent, form->windowHandle());
    }

    // The box for a URL the desktop refuses: the information icon, OK, and the address in
    // selectable text, over the window.
    void refusedUrlBoxShowsTheAddress() {
        form->PageControl1->setCurrentWidget(form->AboutSheet);
        const UrlSink refusing(UrlSink::Answer::Refuse);
        QTest::ignoreMessage(QtWarningMsg, UrlSink::kRefusedWarning);
        const Seen seen = ClickAndReadBox(form->mail);
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Vardin"));
        QCOMPARE(seen.buttons, QStringList{"OK"});
        QVERIFY(seen.icon);
        QVERIFY(seen.text.endsWith(QString::fromLatin1(Vardin::kMailAddress)));
        QVERIFY(seen.selectable);
        QCOMPARE(seen.parent, form.get());
    }

    // A one-line message shows in full without scrolling, and Enter closes the box.
    void shortMessageNeedsNoScrolling() {
        TErrorDialog box(MessageBoxes::ErrorText("'x' is not a valid floating point value"), form.get());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.Message()->toPlainText(), Malformed(QStringLiteral("x")));
        QCOMPARE(box.Message()->verticalScrollBar()->maximum(), 0);
        QCOMPARE(box.Message()->document()->lineCount(), 1);
        QCOMPARE(box.windowTitle(), QStringLiteral("Vardin"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "test_message_boxes.moc"
