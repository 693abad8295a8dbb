// SPDX-License-Identifier: MIT
#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <exception>

#include "ErrorDialog.h"
#include "Extended.h"
#include "Repeats.h"

namespace MessageBoxes {

namespace {

// A QPointer turns null when its window is destroyed, so Owner gets null rather than a dangling
// pointer.
QPointer<QWidget> g_owner;
QPointer<QWidget> g_handlerWindow;  // the window of the handler running, while Guarded(window, f) runs

class DialogPresenter : public Presenter {
public:
    void ShowError(const QString& text) override {
        TErrorDialog box(text, Owner());
        box.exec();
    }
    void Confirm(const QString& caption, const QString& text) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok, Owner());
        box.exec();
    }
    void Inform(const QString& text) override {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Vardin"), text, QMessageBox::Ok, Owner());
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box.exec();
    }
};

DialogPresenter g_dialogs;
// Not null at any time: Install puts &g_dialogs in place of a null presenter. Install deletes
// nothing, so an installed presenter stays its caller's.
Presenter* g_current = &g_dialogs;

}  // namespace

Presenter& Current() { return *g_current; }

Presenter* Install(Presenter* presenter) {
    Presenter* previous = g_current;
    g_current = presenter != nullptr ? presenter : &g_dialogs;
    return previous;
}

void SetOwner(QWidget* window) { g_owner = window; }

QWidget* Owner() {
    if (g_handlerWindow != nullptr && g_handlerWindow->isVisible()) return g_handlerWindow.data();
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? active : g_owner.data();
}

QString ErrorText(const std::string& message) {
    QString text = QString::fromStdString(message);
    // The cast makes the bytes of a non-ASCII character sort after '.', where a signed char would
    // be negative: "not found" gains a stop, "failed!" does not.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') text += QLatin1Char('.');
    return text;
}

void ShowError(const std::string& message) { Current().ShowError(ErrorText(message)); }

bool Guarded(const std::function<void()>& f) {
    std::string message;
    try {
        f();
        return true;
    } catch (const Extended::Fault& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    // The repeats stop before the box opens, since its exec runs an event loop in which they would
    // go on firing behind it.
    Repeats::StopAll();
    ShowError(message);
    return false;
}

bool Guarded(QWidget* window, const std::function<void()>& f) {
    QPointer<QWidget> outer(window);
    // After this swap outer holds the window of the handler this one interrupts, and the second
    // swap puts it back; Guarded(f) shows its box in between, so Owner finds window.
    g_handlerWindow.swap(outer);
    const bool done = Guarded(f);
    g_handlerWindow.swap(outer);
    return done;
}

}  // namespace MessageBoxes
