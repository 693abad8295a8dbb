// SPDX-License-Identifier: MIT
#include "Repeats.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace Repeats {

namespace {

// Notes which kind of input came last; after an error it drops what is left of that gesture,
// then stands aside.
class GestureTail : public QObject {
public:
    using QObject::QObject;

    void Start() {
        keys_ = last_ == Input::Key;
        wheel_ = last_ == Input::Wheel;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (keys_) {
                    if (static_cast<QKeyEvent*>(event)->isAutoRepeat()) return true;
                    keys_ = false;
                }
                if (event->type() == QEvent::KeyPress) last_ = Input::Key;
                break;
            case QEvent::Wheel: {
                // The rest is measured between the steps' timestamps, as the user made them; a
                // timestamp that goes back (a window system's counter wrapped) counts as a rest.
                const auto* wheel = static_cast<QWheelEvent*>(event);
                const quint64 sinceLast = wheel->timestamp() - wheelSeen_;
                wheelSeen_ = wheel->timestamp();
                if (wheel_) {
                    if (wheel->phase() == Qt::ScrollBegin || sinceLast > kWheelRestMs) {
                        wheel_ = false;
                    } else {
                        if (wheel->phase() == Qt::ScrollEnd) wheel_ = false;
                        return true;
                    }
                }
                last_ = Input::Wheel;
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                keys_ = wheel_ = false;
                last_ = Input::Mouse;
                break;
            default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    enum class Input { Other, Key, Wheel, Mouse };
    Input last_ = Input::Other;
    bool keys_ = false;
    bool wheel_ = false;
    quint64 wheelSeen_ = 0;  // the latest wheel step's timestamp (ms)
};

std::uint64_t g_stops = 0;

GestureTail* Tail() {
    // The application owns the filter; QPointer turns null when it is deleted, so no dangling
    // pointer is left here.
    static QPointer<GestureTail> tail;
    if (!tail && qApp != nullptr) {
        tail = new GestureTail(qApp);
        qApp->installEventFilter(tail);
    }
    return tail;
}

}  // namespace

void StopAll() {
    ++g_stops;
    if (qApp == nullptr) return;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* repeater = dynamic_cast<Repeater*>(w)) repeater->StopRepeat();
    }
    if (GestureTail* tail = Tail()) tail->Start();
}

void Watch() { Tail(); }

std::uint64_t Stops() { return g_stops; }

}  // namespace Repeats
