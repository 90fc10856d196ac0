/*
 * Checks how link and image text from messages turns into addresses and actions. Four tables call
 * the image address builder, the address resolver, the same-origin rule and the router's decision
 * directly. The last test sends taps through a router whose launcher records addresses and whose
 * confirmation answers from a local flag. In the address tables "-" stands for no result.
 */
#include "core/utils/origin_policy.h"
#include "core/utils/url_launcher.h"
#include "core/widgets/message/link_router.h"
#include "core/widgets/message/message_image_url.h"

#include <QtTest>

namespace {

// Has no port, so in the rows below ":443" counts as the same origin and ":8443" as another.
const QString httpsBase = QStringLiteral("https://chat.example.com");

// Notes addresses instead of opening them, so a test can tell whether a tap got as far as the
// system.
class RecordingLauncher : public UrlLauncher {
public:
    // Agrees to everything, so an address missing from the launched list was held back by the
    // router and not by the launcher.
    bool canLaunch(const QUrl&) const override { return true; }
    bool launch(const QUrl& url) override
    {
        launched << url;
        return true;
    }
    // In the order of launching, and not cleared between taps, so routedTaps compares running
    // totals.
    QList<QUrl> launched;
};

} // namespace

// Image links, link resolution, the same-origin rule and link taps.
class TstMessageLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows let through http and https addresses, server paths, and relative paths under
    // user_uploads/. Surrounding spaces are ignored.
    void imageUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("expected"); // "-" for none

        QTest::newRow("blank") << "   " << httpsBase << "-";
        QTest::newRow("server path") << " /user_uploads/2/a.png " << httpsBase
                                     << "https://chat.example.com/user_uploads/2/a.png";
        // A server path names no host, so without a base there is nothing to build an address
        // from.
        QTest::newRow("server path without base") << "/user_uploads/2/a.png" << "" << "-";
        // The base has no slash at its end and the path none at its start, so one has to be put
        // between them.
        QTest::newRow("relative upload") << "user_uploads/2/a.png" << httpsBase
                                         << "https://chat.example.com/user_uploads/2/a.png";
        // A relative path outside user_uploads/ is refused, though the same words after a slash
        // would form a server path.
        QTest::newRow("relative elsewhere") << "static/a.png" << httpsBase << "-";
        QTest::newRow("relative without base") << "user_uploads/2/a.png" << "" << "-";
        QTest::newRow("absolute https") << "https://cdn.example.net/a.png" << httpsBase
                                        << "https://cdn.example.net/a.png";
        QTest::newRow("absolute http") << "http://cdn.example.net/a.png" << httpsBase << "http://cdn.example.net/a.png";
        QTest::newRow("data") << "data:image/png;base64,AAAA" << httpsBase << "-";
        QTest::newRow("javascript") << "javascript:alert(1)" << httpsBase << "-";
        // Starts with a slash like a server path but names a host. It is refused here, whereas
        // resolveUri below completes it with a scheme.
        QTest::newRow("authority without scheme") << "//cdn.example.net/a.png" << httpsBase << "-";
    }

    void imageUrl()
    {
        QFETCH(QString, text);
        QFETCH(QString, baseUrl);
        QFETCH(QString, expected);
        QCOMPARE(buildImageUrl(text, baseUrl).value_or(QStringLiteral("-")), expected);
    }

    // This resolver accepts more than buildImageUrl: scheme-relative addresses and schemes other
    // than http also give a result. A caller that needs http must check the scheme itself.
    void resolveUri_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty") << "  " << httpsBase << "-";
        QTest::newRow("absolute") << "http://x.test:8080/a" << httpsBase << "http://x.test:8080/a";
        // The base is plain http on purpose: the result shows that the scheme was taken from it
        // and is not the https used when there is no base.
        QTest::newRow("scheme relative takes the base scheme") << "//cdn.test/a.png" << "http://chat.test"
                                                               << "http://cdn.test/a.png";
        QTest::newRow("scheme relative without base") << "//cdn.test/a.png" << "" << "https://cdn.test/a.png";
        QTest::newRow("server path") << "/user_uploads/1/a.png" << httpsBase
                                     << "https://chat.example.com/user_uploads/1/a.png";
        QTest::newRow("relative without base") << "/user_uploads/1/a.png" << "" << "-";
        QTest::newRow("data is no http but resolves") << "data:text/plain,x" << httpsBase << "data:text/plain,x";
    }

    void resolveUri()
    {
        QFETCH(QString, text);
        QFETCH(QString, baseUrl);
        QFETCH(QString, expected);
        const std::optional<QUrl> url = OriginPolicy::resolveUri(text, baseUrl);
        QCOMPARE(url ? url->toString() : QStringLiteral("-"), expected);
    }

    // True needs the scheme, host and port of the base and a path that starts with /user_uploads/.
    // Rows such as "another port" or "not an upload" break a single condition.
    void sameOriginRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<bool>("authorized");

        QTest::newRow("own upload") << "https://chat.example.com/user_uploads/1/a.png" << httpsBase << true;
        // 443 is the default port of https, so writing it out does not change the origin.
        QTest::newRow("explicit 443") << "https://chat.example.com:443/user_uploads/1/a.png" << httpsBase << true;
        QTest::newRow("host in another case") << "https://CHAT.example.com/user_uploads/1/a.png" << httpsBase << true;
        // The host is the same, but the connection would be unencrypted, so http does not count as
        // the https organization.
        QTest::newRow("plain http to an https organization")
            << "http://chat.example.com/user_uploads/1/a.png" << httpsBase << false;
        QTest::newRow("https to an http organization")
            << "https://chat.test/user_uploads/1/a.png" << "http://chat.test" << false;
        QTest::newRow("another port") << "https://chat.example.com:8443/user_uploads/1/a.png" << httpsBase << false;
        QTest::newRow("another host") << "https://evil.example.com/user_uploads/1/a.png" << httpsBase << false;
        // The path has to begin with the uploads folder; finding the name somewhere inside it is
        // not enough.
        QTest::newRow("uploads only later in the path")
            << "https://chat.example.com/api/v1/user_uploads/1/a.png" << httpsBase << false;
        QTest::newRow("not an upload") << "https://chat.example.com/static/a.png" << httpsBase << false;
        // The base contributes its origin alone: with "/sub" in the base, the upload still sits
        // directly under the host.
        QTest::newRow("base path plays no part")
            << "https://chat.example.com/user_uploads/1/a.png" << "https://chat.example.com/sub" << true;
        QTest::newRow("no base") << "https://chat.example.com/user_uploads/1/a.png" << "" << false;
        QTest::newRow("data") << "data:image/png;base64,AA" << httpsBase << false;
    }

    void sameOriginRule()
    {
        QFETCH(QString, url);
        QFETCH(QString, baseUrl);
        QFETCH(bool, authorized);
        QCOMPARE(OriginPolicy::shouldUseAuthorizedClient(QUrl(url), baseUrl), authorized);
    }

    // What target holds depends on the kind, and for Nothing it is not compared. The tests decide
    // against httpsBase in each row.
    void linkDecision_data()
    {
        using Kind = LinkRouter::Decision::Kind;
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target"); // download path, launched URL or user id

        QTest::newRow("empty") << "  " << int(Kind::Nothing) << "";
        QTest::newRow("relative upload downloads") << " /user_uploads/2/ab/r.pdf " << int(Kind::Download)
                                                   << "/user_uploads/2/ab/r.pdf";
        // The download path is the bare path, so "?x=1" is cut off and the host is dropped.
        QTest::newRow("own upload with a query downloads the path")
            << "https://chat.example.com/user_uploads/2/ab/r.pdf?x=1" << int(Kind::Download) << "/user_uploads/2/ab/r.pdf";
        // The "%20" must stay encoded in the download path; decoding it here would change the
        // address requested later.
        QTest::newRow("absolute tile link of the organization")
            << "https://chat.example.com:443/user_uploads/2/ab/my%20notes.txt" << int(Kind::Download)
            << "/user_uploads/2/ab/my%20notes.txt";
        // An uploads path on a foreign host is an ordinary web link and must not become a
        // download.
        QTest::newRow("upload of another host launches")
            << "https://other.example.com/user_uploads/2/ab/r.pdf" << int(Kind::Launch)
            << "https://other.example.com/user_uploads/2/ab/r.pdf";
        QTest::newRow("upload on another port launches")
            << "https://chat.example.com:8443/user_uploads/2/ab/r.pdf" << int(Kind::Launch)
            << "https://chat.example.com:8443/user_uploads/2/ab/r.pdf";
        QTest::newRow("web link") << "https://example.org/page" << int(Kind::Launch) << "https://example.org/page";
        // The fragment is joined straight to the base, without a slash in between, as the expected
        // address shows.
        QTest::newRow("narrow link resolves on the organization")
            << "#narrow/channel/1" << int(Kind::Launch) << "https://chat.example.com#narrow/channel/1";
        QTest::newRow("mailto") << "mailto:a@b.c" << int(Kind::Launch) << "mailto:a@b.c";
        // This row and the two after it use schemes that are refused outright. The decision has to
        // filter them itself, since resolveUri gives a result for a data address.
        QTest::newRow("javascript") << "javascript:alert(1)" << int(Kind::Nothing) << "";
        QTest::newRow("file") << "file:///etc/passwd" << int(Kind::Nothing) << "";
        QTest::newRow("data") << "data:text/html,x" << int(Kind::Nothing) << "";
        // This is the form the HTML converter writes for a mention with a numeric id. The next row
        // shows that an id which is no number leads to Nothing.
        QTest::newRow("mention chip") << "mention:12" << int(Kind::UserCard) << "12";
        QTest::newRow("broken mention chip") << "mention:x" << int(Kind::Nothing) << "";
    }

    void linkDecision()
    {
        QFETCH(QString, link);
        QFETCH(int, kind);
        QFETCH(QString, target);
        const LinkRouter::Decision decision = LinkRouter::decide(link, httpsBase);
        // Compared before the switch: a mismatch ends the test here, so the switch reads the field
        // that belongs to the expected kind.
        QCOMPARE(int(decision.kind), kind);
        switch (decision.kind) {
        case LinkRouter::Decision::Kind::Download:
            QCOMPARE(decision.downloadPath, target);
            break;
        case LinkRouter::Decision::Kind::Launch:
            QCOMPARE(decision.url.toString(), target);
            break;
        case LinkRouter::Decision::Kind::UserCard:
            QCOMPARE(QString::number(decision.userId), target);
            break;
        case LinkRouter::Decision::Kind::Nothing:
            break;
        }
    }

    // Links outside the organization and mail links open only after the
    // user's yes, the dialog naming the whole address; refused links reach
    // nothing.
    void routedTaps()
    {
        // Shared with the router, so the test can still read the recorded addresses after handing
        // the launcher over.
        auto launcher = std::make_shared<RecordingLauncher>();
        QStringList asked;
        QStringList downloads;
        bool answer = false;
        // The callbacks hold references to the locals above. The router is declared after them and
        // is therefore destroyed first. The user card callback is left empty because no mention is
        // routed here.
        LinkRouter router({.download = [&](const QString& path) { downloads << path; },
                           .openUserCard = {},
                           .launch = {.launcher = launcher,
                                      .confirm = [&](ExternalLinkPrompt prompt) -> QCoro::Task<bool> {
                                          asked << prompt.content;
                                          // The flag is read when the question is put, so setting
                                          // it to true further down changes the answer for later
                                          // taps.
                                          co_return answer;
                                      },
                                      .isMounted = {},
                                      .baseUrl = httpsBase,
                                      .texts = {}}});
        // The answer is still no here. The question is put in a coroutine, so the test polls for
        // it and then checks that nothing was launched.
        router.route(QStringLiteral("https://other.example.com/user_uploads/1/r.pdf"));
        QTRY_COMPARE(asked, QStringList{QStringLiteral("https://other.example.com/user_uploads/1/r.pdf")});
        QVERIFY(launcher->launched.isEmpty());
        answer = true;
        router.route(QStringLiteral("https://other.example.com/page"));
        QTRY_COMPARE(launcher->launched.size(), 1);
        router.route(QStringLiteral("mailto:a@b.c"));
        QTRY_COMPARE(launcher->launched.size(), 2);
        // Three questions for three taps: the refused link, the accepted one and the mail link,
        // which needs a yes like the web links.
        QCOMPARE(asked.size(), 3);
        router.route(QStringLiteral("javascript:alert(1)"));
        router.route(QStringLiteral("/user_uploads/1/r.pdf"));
        // Compared without polling, so an own upload must reach the download callback before route
        // returns.
        QCOMPARE(downloads, QStringList{QStringLiteral("/user_uploads/1/r.pdf")});
        // Lets work queued by the javascript tap run before the last count, so a late launch would
        // still be noticed.
        QCoreApplication::processEvents();
        QCOMPARE(launcher->launched.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstMessageLinks)
#include "tst_message_links.moc"
