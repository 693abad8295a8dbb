// SPDX-License-Identifier: MIT
#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "ErrorDialog.h"
#include "Extended.h"
#include "Repeats.h"

namespace ErrorBox {

namespace {

// Shows errors and confirmations through one exchangeable presenter, which is a pair of modal
// dialogs until another is installed. Guarded runs a callback, turns whatever it throws into a
// message and passes that to ShowError, which punctuates it and hands it to the current presenter.
class DialogPresenter : public Presenter {
public:
    void ShowError(const QString& text) override {
        TErrorDialog box(text, QApplication::activeWindow());
        box.exec();
    }
    void Confirm(const QString& caption, const QString& text) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
};

DialogPresenter g_dialogs;
Presenter* g_current = &g_dialogs;

}  // namespace

Presenter& Current() { return *g_current; }

// Null brings the dialogs back, so g_current is never null.
Presenter* Install(Presenter* presenter) {
    Presenter* previous = g_current;
    g_current = presenter != nullptr ? presenter : &g_dialogs;
    return previous;
}

QString ErrorText(const std::string& message) {
    QString text = QString::fromStdString(message);
    // Compares character codes: "overflow" gains a full stop, "done!" and "done." stay as they
    // are. The cast makes UTF-8 bytes count as high.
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
    // Comes before the box, whose exec() runs an event loop of its own.
    Repeats::StopAll();
    ShowError(message);
    return false;
}

}  // namespace ErrorBox
