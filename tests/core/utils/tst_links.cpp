/*
 * Exercises the link helpers with table rows: resolving text against an organization address,
 * filtering schemes, telling own links from foreign ones, asking before opening, and pulling a
 * meeting link and its name out of HTML. A slot ending in _data supplies the rows for the slot it
 * is named after. The launch tests build a context around a recording launcher, run the coroutine
 * to its end with runTask, and then read what the shared records collected. The base address held
 * by AppConstants is state shared by the whole process, so it is cleared between tests.
 */
#include "core/config/app_constants.h"
#include "core/utils/links.h"
#include "core/utils/safe_link_launch.h"
#include "core/utils/url_launcher.h"
#include "i18n/app_locale.h"
#include "i18n/translations.h"
#include "support/task_helpers.h"

#include <QtTest>

using OptionalText = std::optional<QString>;
// Lets addColumn and QFETCH carry an optional, so a row can tell absent text from blank text and
// expect "no URL" as a result.
Q_DECLARE_METATYPE(OptionalText)

namespace {

// Has no path and no trailing slash, so tests can append "/x" directly. The port is left out,
// which the row that writes out 443 depends on.
const QString orgBase = QStringLiteral("https://chat.example.com");

// Records what reached the system instead of opening it.
class RecordingLauncher : public UrlLauncher {
public:
    // False plays a system that has no handler for the link.
    bool canOpen = true;
    // The result launch() reports. The URL is recorded even when this is false, so a failed
    // attempt differs from no attempt.
    bool opens = true;
    QList<QUrl> launched;

    bool canLaunch(const QUrl&) const override { return canOpen; }
    bool launch(const QUrl& url) override
    {
        launched.append(url);
        return opens;
    }
};

// Shared by a test and its confirm callback: the test sets the answer beforehand and counts the
// prompts afterwards.
struct ConfirmRecord {
    QList<ExternalLinkPrompt> prompts;
    bool answer = true;
};

// Both records stay shared with the caller, so a test can still inspect them after the context has
// been moved into the launch call. isMounted keeps its default here; the test of a closed view
// sets its own.
LinkLaunchContext contextFor(std::shared_ptr<RecordingLauncher> launcher, std::shared_ptr<ConfirmRecord> confirm,
                             QString baseUrl = orgBase)
{
    LinkLaunchContext context;
    context.launcher = std::move(launcher);
    context.baseUrl = std::move(baseUrl);
    context.texts = buildTranslationsSync(AppLocale::en);
    // The record is captured by value: the lambda may be copied with the context.
    context.confirm = [confirm](ExternalLinkPrompt prompt) -> QCoro::Task<bool> {
        // Recorded before answering, so a declined dialog still counts as asked.
        confirm->prompts.append(prompt);
        co_return confirm->answer;
    };
    return context;
}

} // namespace

class TstLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, so a base address set by one
    // test cannot resolve links in the next.
    void cleanup() { AppConstants::setBaseUrl(QString()); }

    void parseUrlWithBase_data()
    {
        QTest::addColumn<OptionalText>("text");
        QTest::addColumn<QString>("base");
        QTest::addColumn<OptionalText>("expected");
        QTest::newRow("upload path") << OptionalText("/user_uploads/2/ab/a.pdf") << orgBase
                                     << OptionalText("https://chat.example.com/user_uploads/2/ab/a.pdf");
        // A leading slash resolves from the root of the host, so the "/org/" part of the base is
        // dropped.
        QTest::newRow("upload path, base with path") << OptionalText("/user_uploads/a.pdf")
                                                     << "https://example.com/org/"
                                                     << OptionalText("https://example.com/user_uploads/a.pdf");
        // A bare fragment is attached to the base as it stands. The base has no path, so no slash
        // appears before "#".
        QTest::newRow("relative segment") << OptionalText("#narrow/channel/1") << orgBase
                                          << OptionalText("https://chat.example.com#narrow/channel/1");
        QTest::newRow("absolute kept") << OptionalText("https://other.org/x?y=1") << orgBase
                                       << OptionalText("https://other.org/x?y=1");
        QTest::newRow("trimmed") << OptionalText("  https://other.org/x \n") << orgBase
                                 << OptionalText("https://other.org/x");
        QTest::newRow("mailto unchanged") << OptionalText("mailto:team@example.com") << orgBase
                                          << OptionalText("mailto:team@example.com");
        QTest::newRow("relative, empty base") << OptionalText("/user_uploads/a.pdf") << "" << OptionalText();
        // Without a scheme the base is itself only a relative reference, so joining the two cannot
        // give an absolute URL.
        QTest::newRow("relative, scheme-less base") << OptionalText("/user_uploads/a.pdf") << "chat.example.com"
                                                    << OptionalText();
        QTest::newRow("blank") << OptionalText("   ") << orgBase << OptionalText();
        QTest::newRow("absent") << OptionalText() << orgBase << OptionalText();
        // "port" is not a number, so the URL is invalid. The caller must get an empty optional,
        // not an invalid QUrl.
        QTest::newRow("unparsable") << OptionalText("http://host:port/") << orgBase << OptionalText();
    }

    // The leading "::" in the call is needed because this slot has the same name as the free
    // function and hides it. The same holds for the other slots named after what they test.
    void parseUrlWithBase()
    {
        QFETCH(OptionalText, text);
        QFETCH(QString, base);
        QFETCH(OptionalText, expected);
        const std::optional<QUrl> url = ::parseUrlWithBase(text, base);
        // QCOMPARE leaves the function on a mismatch, so *expected below is read only when it
        // holds a value.
        QCOMPARE(url.has_value(), expected.has_value());
        if (url)
            QCOMPARE(url->toString(), *expected);
    }

    void parseUrlWithBaseReadsCurrentOrganization()
    {
        // The call below passes no base, so the address has to come from AppConstants.
        AppConstants::setBaseUrl(orgBase);
        QCOMPARE(::parseUrlWithBase(QStringLiteral("/user_uploads/a.png")),
                 std::optional<QUrl>(QUrl(QStringLiteral("https://chat.example.com/user_uploads/a.png"))));
    }

    void isAllowedUrlScheme_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("withContacts");
        // Expected result when the second argument is false, which takes mailto and tel off the
        // allowed schemes and leaves http and https.
        QTest::addColumn<bool>("withoutContacts");
        QTest::newRow("https") << "https://a.org" << true << true;
        QTest::newRow("http") << "http://a.org" << true << true;
        // QUrl lower-cases the scheme while parsing, so "HTTPS" matches like "https".
        QTest::newRow("upper-case scheme") << "HTTPS://a.org" << true << true;
        QTest::newRow("mailto") << "mailto:a@b.org" << true << false;
        QTest::newRow("tel") << "tel:+123" << true << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false;
        QTest::newRow("file") << "file:///etc/passwd" << false << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false << false;
        QTest::newRow("no scheme") << "/user_uploads/a" << false << false;
    }

    void isAllowedUrlScheme()
    {
        QFETCH(QString, url);
        QFETCH(bool, withContacts);
        QFETCH(bool, withoutContacts);
        QCOMPARE(::isAllowedUrlScheme(QUrl(url)), withContacts);
        QCOMPARE(::isAllowedUrlScheme(QUrl(url), false), withoutContacts);
    }

    // A link is the organization's own when scheme, host and effective port all agree; a
    // difference in any one of them makes it external.
    void isExternalToBase_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("expected");
        QTest::newRow("same host") << "https://chat.example.com/x" << orgBase << false;
        QTest::newRow("host case differs") << "https://CHAT.example.com/x" << orgBase << false;
        // 443 is the https default, so the written port equals the one the base leaves out. With
        // 8443, two rows down, the ports differ.
        QTest::newRow("default port written out") << "https://chat.example.com:443/x" << orgBase << false;
        QTest::newRow("http against https") << "http://chat.example.com/x" << orgBase << true;
        QTest::newRow("other port") << "https://chat.example.com:8443/x" << orgBase << true;
        QTest::newRow("other host") << "https://example.com/x" << orgBase << true;
        // Everything before "@" is user info. The host is evil.org, however much the start looks
        // like the organization.
        QTest::newRow("user-info trick") << "https://chat.example.com@evil.org/x" << orgBase << true;
        // A mailto link has no host to compare, so it is not external here. launchUrlSafely still
        // asks before opening one, as its own rows show.
        QTest::newRow("mailto never external") << "mailto:a@evil.org" << orgBase << false;
        // With no usable base nothing can count as the organization's own, so the answer falls to
        // external.
        QTest::newRow("no base") << "https://chat.example.com/x" << "" << true;
        QTest::newRow("scheme-less base") << "https://chat.example.com/x" << "chat.example.com" << true;
        QTest::newRow("http base, port 80") << "http://local.test:80/x" << "http://local.test" << false;
    }

    void isExternalToBase()
    {
        QFETCH(QString, url);
        QFETCH(QString, base);
        QFETCH(bool, expected);
        QCOMPARE(::isExternalToBase(QUrl(url), base), expected);
    }

    void launchUrlSafely_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("canOpen");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("launched");
        // The answer is false on purpose: had the dialog been consulted, the launch would have
        // been refused.
        QTest::newRow("own organization opens without asking")
            << "https://chat.example.com/#narrow" << true << false << false << true;
        // The system could open it and the user would agree, so the scheme alone must stop this
        // link, before any prompt.
        QTest::newRow("javascript never reaches the system") << "javascript:alert(1)" << true << true << false << false;
        QTest::newRow("file never reaches the system") << "file:///etc/passwd" << true << true << false << false;
        QTest::newRow("mailto asks first") << "mailto:a@evil.org" << true << true << true << true;
        QTest::newRow("tel asks first") << "tel:+123" << true << false << true << false;
        // An own link the system cannot handle gives no prompt and no launch attempt.
        QTest::newRow("system cannot open") << "https://chat.example.com/x" << false << true << false << false;
        QTest::newRow("external, confirmed") << "https://example.org/doc" << true << true << true << true;
        QTest::newRow("external, declined") << "https://example.org/doc" << true << false << true << false;
    }

    void launchUrlSafely()
    {
        QFETCH(QString, url);
        QFETCH(bool, canOpen);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, launched);
        auto launcher = std::make_shared<RecordingLauncher>();
        launcher->canOpen = canOpen;
        auto confirm = std::make_shared<ConfirmRecord>();
        confirm->answer = answer;

        const bool opened = runTask(::launchUrlSafely(contextFor(launcher, confirm), QUrl(url)));

        // The returned flag must agree with what the launcher saw, so a caller can rely on it to
        // report failure.
        QCOMPARE(opened, launched);
        QCOMPARE(confirm->prompts.size(), asked ? 1 : 0);
        // Compares the whole list: one launch at most, with the URL unchanged.
        QCOMPARE(launcher->launched, launched ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
    }

    void launchReportsSystemFailure()
    {
        auto launcher = std::make_shared<RecordingLauncher>();
        launcher->opens = false;
        auto confirm = std::make_shared<ConfirmRecord>();
        QVERIFY(!runTask(::launchUrlSafely(contextFor(launcher, confirm), QUrl(orgBase + "/x"))));
        // One recorded URL shows that the false result came from the launch itself and not from an
        // earlier refusal.
        QCOMPARE(launcher->launched.size(), 1);
    }

    void viewGoneAfterDialogOpensNothing()
    {
        auto launcher = std::make_shared<RecordingLauncher>();
        auto confirm = std::make_shared<ConfirmRecord>();
        LinkLaunchContext context = contextFor(launcher, confirm);
        auto view = std::make_unique<QObject>();
        // QPointer turns null when the object is destroyed, so isMounted starts answering false
        // once the view is gone.
        QPointer<QObject> guard(view.get());
        context.isMounted = [guard] { return !guard.isNull(); };
        // The user agrees here, so only a look at isMounted after the dialog returns can keep the
        // link from opening. Capturing view by reference is fine because runTask finishes before
        // view leaves scope.
        context.confirm = [&view](ExternalLinkPrompt) -> QCoro::Task<bool> {
            view.reset(); // the view closes while the dialog is up
            co_return true;
        };
        QVERIFY(!runTask(::launchUrlSafely(context, QUrl(QStringLiteral("https://example.org/")))));
        QVERIFY(launcher->launched.isEmpty());
    }

    // This context has no confirm callback and no texts. A link that needs a question is therefore
    // refused, while an own link needs none and still opens.
    void externalLinkRefusedWithoutWayToAsk()
    {
        auto launcher = std::make_shared<RecordingLauncher>();
        LinkLaunchContext context;
        context.launcher = launcher;
        context.baseUrl = orgBase;
        QVERIFY(!runTask(::launchUrlSafely(context, QUrl(QStringLiteral("https://example.org/")))));
        QVERIFY(runTask(::launchUrlSafely(context, QUrl(orgBase + "/x"))));
    }

    void externalLinkPrompt_data()
    {
        // The locale travels as an int and is cast back to AppLocale in the test.
        QTest::addColumn<int>("locale");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("open");
        // QUrl lower-cases the host, so "Example.org" is shown as "example.org"; path and query
        // stay in full.
        QTest::newRow("en, whole address") << int(AppLocale::en) << "https://Example.org/a?b=1" << "Open external link?"
                                           << "https://example.org/a?b=1" << "Cancel" << "Open";
        QTest::newRow("ru") << int(AppLocale::ru) << "https://example.org/a" << "Открыть внешнюю ссылку?"
                            << "https://example.org/a" << "Отмена" << "Открыть";
        // The part before "@" stays visible, so the user sees the address exactly as it will be
        // opened.
        QTest::newRow("user info shown") << int(AppLocale::en) << "https://chat.example.com@evil.example.org/"
                                         << "Open external link?" << "https://chat.example.com@evil.example.org/"
                                         << "Cancel" << "Open";
        QTest::newRow("no host: whole link") << int(AppLocale::en) << "mailto:a@b.org" << "Open external link?"
                                             << "mailto:a@b.org" << "Cancel" << "Open";
    }

    void externalLinkPrompt()
    {
        QFETCH(int, locale);
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(QString, cancel);
        QFETCH(QString, open);
        const auto texts = buildTranslationsSync(AppLocale(locale));
        // The extra parentheses keep the commas inside the braces from being read as macro
        // argument separators.
        QCOMPARE(::externalLinkPrompt(*texts, QUrl(url)), (ExternalLinkPrompt{title, content, cancel, open}));
    }

    // An empty expected string means that no link qualified.
    void extractMeetingLink_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("skips mailto, takes next https")
            << R"(<p><a href="mailto:a@b.org">mail</a> <a href="https://meet.example.com/room-1">join</a></p>)"
            << orgBase << "https://meet.example.com/room-1";
        // The named "&amp;" and the numeric "&#38;" both become "&", so the query reads
        // a=1&b=2&c=3.
        QTest::newRow("entities decoded")
            << R"(<a href="https://meet.example.com/r?a=1&amp;b=2&#38;c=3">x</a>)" << orgBase
            << "https://meet.example.com/r?a=1&b=2&c=3";
        // The base only decides whether the link qualifies; the result is the href as written,
        // "/calls/room", not the absolute address.
        QTest::newRow("relative link resolves against the base")
            << R"(<a href="/calls/room">x</a>)" << orgBase << "/calls/room";
        // With an empty base the first href cannot be resolved, so the search moves on to the
        // absolute one.
        QTest::newRow("relative link without base skipped")
            << R"(<a href="/calls/room">x</a><a href="http://meet.x/r">y</a>)" << "" << "http://meet.x/r";
        // The raw string needs the x delimiter because the HTML contains a parenthesis followed by
        // a quote, which would otherwise end the literal.
        QTest::newRow("javascript skipped") << R"x(<a href="javascript:alert(1)">x</a>)x" << orgBase << "";
        QTest::newRow("empty href skipped") << R"(<a href="">x</a>)" << orgBase << "";
        QTest::newRow("no link") << "<p>call ended</p>" << orgBase << "";
    }

    void extractMeetingLink()
    {
        QFETCH(QString, html);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(::extractMeetingLink(html, base), expected);
    }

    // The name is the last path segment, percent-decoded: "/team/Daily%20Sync" gives "Daily Sync".
    // Without a link, a path or a valid URL it is empty.
    void extractMeetingName_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last segment") << R"(<a href="https://meet.example.com/team/Daily%20Sync">j</a>)" << "Daily Sync";
        // Unlike extractMeetingLink, this does not skip mailto. The address is the path of that
        // URL, so it becomes the name.
        QTest::newRow("first link only, whatever its scheme")
            << R"(<a href="mailto:a@b.org">m</a><a href="https://meet.example.com/room">j</a>)" << "a@b.org";
        QTest::newRow("query ignored, entities decoded")
            << R"(<a href="https://meet.example.com/room?x=1&amp;y=2">j</a>)" << "room";
        QTest::newRow("no path") << R"(<a href="https://meet.example.com">j</a>)" << "";
        QTest::newRow("unparsable") << R"(<a href="http://h:port/room">j</a>)" << "";
        QTest::newRow("no link") << "<p>x</p>" << "";
    }

    void extractMeetingName()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(::extractMeetingName(html), expected);
    }

    void decodeHtmlEntities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Decoding is a single pass: "&amp;amp;" becomes "&amp;" and is not decoded again to "&".
        QTest::newRow("named") << "&lt;a&gt; &quot;b&quot; &apos;c&apos; &amp;amp;" << "<a> \"b\" 'c' &amp;";
        // Decimal 38 and hex 26 are both "&", hex 41 is "A", and decimal 1046 is the Cyrillic
        // letter. The hex marker may be either case.
        QTest::newRow("numeric") << "&#38;&#x26;&#X41;&#1046;" << "&&AЖ";
        QTest::newRow("unknown kept") << "&nbsp;&copy" << "&nbsp;&copy";
        // Zero, a lone surrogate and a value past 0x10FFFF are not usable characters, so the
        // source text is left in place.
        QTest::newRow("invalid code points kept") << "&#0;&#xD800;&#x110000;" << "&#0;&#xD800;&#x110000;";
        // 128512 is 0x1F600, above 0xFFFF, so a QString needs two code units for it and a plain
        // QChar conversion would cut it short.
        QTest::newRow("astral") << "&#128512;" << QString::fromUcs4(U"\U0001F600");
    }

    void decodeHtmlEntities()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::decodeHtmlEntities(text), expected);
    }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TstLinks)
#include "tst_links.moc"
