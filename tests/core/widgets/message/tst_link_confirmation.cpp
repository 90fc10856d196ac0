/*
 * Feeds the HTML of one message through the converter, takes the link target the text view would
 * hand over, and routes it with a launcher that records instead of opening. The confirm callback
 * notes the address it was shown and answers no, so a row ends either with one prompt or with one
 * launch. Comparing both lists tells apart a link that asks from one that opens at once.
 */
#include "core/utils/links.h"
#include "core/utils/safe_link_launch.h"
#include "core/widgets/message/link_router.h"
#include "core/widgets/message/message_html_converter.h"
#include "i18n/app_locale.h"
#include "support/recording_url_launcher.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Given to the converter and to the router alike, so both judge links against the same
// organization.
const QString orgBase = QStringLiteral("https://chat.example.com");

// The target of the one link of a message, as the text view hands it over
// when it is tapped.
QString tappedLink(const QString& html)
{
    static const QRegularExpression href(QStringLiteral("<a[^>]* href=\"([^\"]*)\""));
    for (const MessageBlock& block : MessageHtmlConverter::convertHtml(html, orgBase).blocks) {
        const QRegularExpressionMatch match = href.match(block.text);
        // The block text is still HTML, so the captured target keeps its entities:
        // "?attach=/etc/passwd&amp;subject=Hi" has to become "?attach=/etc/passwd&subject=Hi"
        // before it is routed.
        if (match.hasMatch())
            return decodeHtmlEntities(match.captured(1));
    }
    // Without a link the result is empty, which the test rejects before routing.
    return {};
}

} // namespace

// A tapped link of a message asks before it opens when it leaves the
// organization, when it hands something to a mail or phone program, or when
// its text names another address than it goes to; the question shows the
// whole address that will open, never only its host.
class TstLinkConfirmation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tapAsksWithTheWholeAddress_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("asked"); // the dialog's address; "" when it opens without asking

        QTest::newRow("mailto with an attachment")
            << R"(<p><a href="mailto:it@example.org?attach=/etc/passwd&amp;subject=Hi">it@example.org</a></p>)"
            << "mailto:it@example.org?attach=/etc/passwd&subject=Hi";
        QTest::newRow("plain mailto") << R"(<p><a href="mailto:it@example.org">it@example.org</a></p>)"
                                      << "mailto:it@example.org";
        QTest::newRow("tel") << R"(<p><a href="tel:+15550100">call us</a></p>)" << "tel:+15550100";
        // The target alone would open without asking; here the text naming another site is what
        // forces the question.
        QTest::newRow("text names another site, target is the organization")
            << R"(<p><a href="https://chat.example.com/accounts/password/reset/">https://bank.example.net/login</a></p>)"
            << "https://chat.example.com/accounts/password/reset/";
        QTest::newRow("bare host text, own target elsewhere")
            << R"(<p><a href="https://chat.example.com/#narrow/x">bank.example.net</a></p>)"
            << "https://chat.example.com/#narrow/x";
        QTest::newRow("e-mail text, other recipient")
            << R"(<p><a href="mailto:thief@example.net">support@example.com</a></p>)" << "mailto:thief@example.net";
        QTest::newRow("external link shows path and query")
            << R"(<p><a href="https://docs.example.org/a/b?c=1">the docs</a></p>)" << "https://docs.example.org/a/b?c=1";
        QTest::newRow("own page, plain words") << R"(<p><a href="https://chat.example.com/#narrow/x">the thread</a></p>)"
                                               << "";
        QTest::newRow("own page, its own address")
            << R"(<p><a href="https://chat.example.com/#narrow/x">https://chat.example.com/#narrow/x</a></p>)" << "";
        // The text has the host only and the target adds "/help/". The same host is enough for the
        // text to count as honest, so no question is expected.
        QTest::newRow("own host named without path")
            << R"(<p><a href="https://chat.example.com/help/">chat.example.com</a></p>)" << "";
    }

    void tapAsksWithTheWholeAddress()
    {
        QFETCH(QString, html);
        QFETCH(QString, asked);
        const QString link = tappedLink(html);
        QVERIFY(!link.isEmpty());

        auto launcher = std::make_shared<RecordingUrlLauncher>();
        QStringList prompts;
        // Declared before the router, like the prompts, because the confirm callback holds
        // references to both.
        bool answered = false;
        LinkRouter router({.download = {},
                           .openUserCard = {},
                           .launch = {.launcher = launcher,
                                      .confirm = [&](ExternalLinkPrompt prompt) -> QCoro::Task<bool> {
                                          prompts << prompt.content;
                                          answered = true;
                                          // Refusing keeps the launcher's list empty in the rows
                                          // that ask, so a launch there means the answer was
                                          // ignored.
                                          co_return false;
                                      },
                                      .isMounted = {},
                                      .baseUrl = orgBase,
                                      .texts = buildTranslationsSync(AppLocale::en)}});
        router.route(link);
        // Routing may finish later than the call, so this waits for whichever outcome comes first,
        // a prompt or a launch.
        QTRY_VERIFY(answered || !launcher->launched.isEmpty());

        QCOMPARE(prompts, asked.isEmpty() ? QStringList() : QStringList{asked});
        QCOMPARE(launcher->launched.size(), asked.isEmpty() ? 1 : 0);
    }
};

// No window is made here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstLinkConfirmation)
#include "tst_link_confirmation.moc"
