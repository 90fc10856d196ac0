#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

// Stores nothing and adds nothing: every client sets its cookies by hand, and
// the default jar would replace a hand-set "Cookie" header and keep reply
// cookies across organizations.
class NullCookieJar : public QNetworkCookieJar {
    Q_OBJECT
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};
