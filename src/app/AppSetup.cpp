// SPDX-License-Identifier: MIT
#include "AppSetup.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>

#include "Convert.h"
#include "WindowStyle.h"

namespace AppSetup {

char LocaleSeparator() {
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 128) return static_cast<char>(point[0].unicode());
    return '.';
}

namespace {

// Once per QApplication: a program or test may set another separator for good afterwards.
void TakeSeparator() {
    static QPointer<QCoreApplication> takenFor;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || takenFor == application) return;
    takenFor = application;
    Convert::SetDecimalSeparator(LocaleSeparator());
}

}  // namespace

void Ensure() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    // Not at the start: the proxy picks its base style when first used, which must wait for
    // the platform's theme.
    if (qobject_cast<TWindowStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new TWindowStyle);
    TakeSeparator();
}

// As the application starts. Linked into every program that makes a window, which calls Ensure.
Q_COREAPP_STARTUP_FUNCTION(TakeSeparator)

}  // namespace AppSetup
