// SPDX-License-Identifier: MIT
#include "UrlSink.h"

#include <QDesktopServices>

// Registers itself for both schemes under the slot name "open", or under "refuse", which names no
// slot; the destructor unregisters both again.
UrlSink::UrlSink(Answer answer) {
    const char* slot = answer == Answer::Open ? "open" : "refuse";
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, slot);
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, slot);
}

UrlSink::~UrlSink() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}
