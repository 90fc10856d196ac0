/*
 * Checks functions that turn stored credentials and media URLs into request headers and player
 * options, with no server involved. Headers are rendered to one text and compared with a literal,
 * so their order and exact spelling count. The player checks look for single options and for the
 * protocols a URL may use.
 */
#include "core/http_interceptors/authorized_headers.h"
#include "services/video/media_player_options.h"

#include <QtTest>

namespace {

// Keeps the iteration order and puts each header on its own line, so a missing, repeated or
// reordered header changes the text.
QString render(const HttpHeaders& headers)
{
    QStringList lines;
    for (const auto& [name, value] : headers)
        lines << QString::fromUtf8(name + ": " + value);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The headers a player or a media request carries, and what a player may load.
class TstMediaHeaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void authorizedHeaders_data()
    {
        QTest::addColumn<StoredCredentials>("credentials");
        QTest::addColumn<QString>("expected");

        // Shared start of the rows that hold a usable token: the token in Base64, then Accept. It
        // ends in a line break so that a row can append its own headers.
        const QString auth = QStringLiteral("Authorization: Basic ") + QString::fromLatin1(QByteArray("a@b.c:key").toBase64())
                           + QStringLiteral("\nAccept: application/json, text/javascript, */*; q=0.01\n");
        // With no token even Accept is left out, and only the language cookie remains.
        QTest::newRow("nothing stored") << StoredCredentials{} << "Cookie: django_language=ru";
        QTest::newRow("everything stored")
            << StoredCredentials{QStringLiteral("a@b.c:key"), QStringLiteral("sid"), QStringLiteral("csrf")}
            << auth + "X-CSRFToken: csrf\nReferer: https://chat.example.com\n"
                      "Cookie: django_language=ru; __Host-sessionid=sid; __Host-csrftoken=csrf";
        // An empty session id is treated like an absent one: no "__Host-sessionid=" with nothing
        // after it, while the CSRF cookie and header stay.
        QTest::newRow("empty session id left out")
            << StoredCredentials{QStringLiteral("a@b.c:key"), QStringLiteral(""), QStringLiteral("csrf")}
            << auth + "X-CSRFToken: csrf\nReferer: https://chat.example.com\n"
                      "Cookie: django_language=ru; __Host-csrftoken=csrf";
        // Basic credentials need a user and a key joined by a colon. Without one the token is
        // ignored, and the result equals that of nothing stored.
        QTest::newRow("token without a colon")
            << StoredCredentials{QStringLiteral("nokey"), std::nullopt, std::nullopt} << "Cookie: django_language=ru";
        // The session cookie does not depend on a token. X-CSRFToken and Referer are missing
        // because no CSRF token is stored.
        QTest::newRow("session only")
            << StoredCredentials{std::nullopt, QStringLiteral("sid"), std::nullopt}
            << "Cookie: django_language=ru; __Host-sessionid=sid";
    }

    void authorizedHeaders()
    {
        QFETCH(StoredCredentials, credentials);
        QFETCH(QString, expected);
        QCOMPARE(render(buildAuthorizedHeaders(credentials, QStringLiteral("https://chat.example.com"))), expected);
    }

    void playerLoadsNothingOfTheUsers()
    {
        const MediaPlayerOptions options = mediaPlayerOptions();
        // Name and value must match as a pair, so an option that is present with another value
        // fails as well.
        for (const auto& expected : {qMakePair(QByteArray("config"), QByteArray("no")),
                                     qMakePair(QByteArray("load-scripts"), QByteArray("no")),
                                     qMakePair(QByteArray("ytdl"), QByteArray("no")),
                                     qMakePair(QByteArray("demuxer-max-bytes"), QByteArray("32MiB"))})
            QVERIFY2(options.contains(expected), expected.first);
    }

    void webMediaMayNotOpenLocalFiles()
    {
        QVERIFY(!allowedProtocols(QUrl(QStringLiteral("https://chat.example.com/user_uploads/a.mp4")))
                     .contains(QStringLiteral("file")));
        QVERIFY(!allowedProtocols(QUrl(QStringLiteral("http://x.test/a.mp4"))).contains(QStringLiteral("file")));
        // The file protocol depends on the URL itself: a local file needs it to open at all, while
        // a web address must not gain it.
        QVERIFY(allowedProtocols(QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp4"))).contains(QStringLiteral("file")));
        // The brackets keep the comma-separated protocols together as one option value. The
        // whitelist has to be the first option, since only that one is read here.
        QCOMPARE(mediaFileOptions(QUrl(QStringLiteral("https://x.test/a.mp4"))).first().second,
                 QByteArray("protocol_whitelist=[udp,rtp,tcp,tls,data,http,https,crypto]"));
        // Values with commas stay whole: one entry per header.
        QCOMPARE(playerHeaderFields({{"Accept", "a, b"}, {"Cookie", "x=1; y=2"}}),
                 (QStringList{QStringLiteral("Accept: a, b"), QStringLiteral("Cookie: x=1; y=2")}));
    }
};

QTEST_GUILESS_MAIN(TstMediaHeaders)
#include "tst_media_headers.moc"
