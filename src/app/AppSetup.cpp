// SPDX-License-Identifier: MIT
#include "AppSetup.h"

#include <QApplication>
#include <QLocale>

#include "WindowStyle.h"

namespace AppSetup {

char LocaleSeparator() {
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 128) return static_cast<char>(point[0].unicode());
    return '.';
}

void Ensure() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    // Not at the start: the proxy picks its base style when first used, which must wait for
    // the platform's theme.
    if (qobject_cast<TWindowStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new TWindowStyle);
}

}  // namespace AppSetup
