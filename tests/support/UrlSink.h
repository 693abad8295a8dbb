// SPDX-License-Identifier: MIT
// Takes the URLs that the window hands to the desktop (https and mailto) while it lives.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class UrlSink : public QObject {
    Q_OBJECT
public:
    enum class Answer {
        Open,    // every URL is taken into urls
        Refuse,  // a handler Qt cannot call: QDesktopServices::openUrl returns false, as where the
                 // desktop has no program for the scheme, and Qt warns kRefusedWarning once a URL
    };
    explicit UrlSink(Answer answer = Answer::Open);
    ~UrlSink() override;
    UrlSink(const UrlSink&) = delete;
    UrlSink& operator=(const UrlSink&) = delete;

    static constexpr const char* kRefusedWarning =
        "QMetaObject::invokeMethod: No such method UrlSink::refuse(QUrl)";

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};
