// SPDX-License-Identifier: MIT
// Takes the URLs that the window hands to the desktop (https and mailto) while it lives.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class UrlSink : public QObject {
    Q_OBJECT
public:
    UrlSink();
    ~UrlSink() override;
    UrlSink(const UrlSink&) = delete;
    UrlSink& operator=(const UrlSink&) = delete;

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};
