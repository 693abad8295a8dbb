// SPDX-License-Identifier: MIT
#include "UrlSink.h"

#include <QDesktopServices>

UrlSink::UrlSink() {
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open");
}

UrlSink::~UrlSink() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}
