/*
 * Checks the three functions that take a call from an organization's setting to a running meeting.
 * meetingBaseUrl turns the optional address into a base or an empty string, buildMeetingLink joins
 * base, room name and video setting into one link, and mediaPermission decides which capture
 * requests that link's page may have. The tests are pure string and URL work, so they need no
 * window or network.
 */
#include "domain/organizations/entities/organization_entity.h"
#include "features/call/meeting_link.h"

#include <QtTest>

// Lets the feature be a column of the permission table.
Q_DECLARE_METATYPE(MediaFeature)

class TestMeetingLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A usable base has a web scheme and a host, and loses its trailing slashes so that a room can
    // be appended after exactly one. Anything else gives an empty string, the same result as an
    // absent address.
    void base_data()
    {
        QTest::addColumn<std::optional<QString>>("meetingUrl");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << std::optional<QString>(QStringLiteral("https://meet.x")) << QStringLiteral("https://meet.x");
        QTest::newRow("///") << std::optional<QString>(QStringLiteral("https://meet.x/rooms///"))
                             << QStringLiteral("https://meet.x/rooms");
        QTest::newRow("absent") << std::optional<QString>() << QString();
        QTest::newRow("empty") << std::optional<QString>(QString()) << QString();
        QTest::newRow("javascript") << std::optional<QString>(QStringLiteral("javascript:alert(1)//")) << QString();
        QTest::newRow("file") << std::optional<QString>(QStringLiteral("file:///tmp/")) << QString();
        // The scheme alone is not enough: this address parses with an empty host.
        QTest::newRow("no host") << std::optional<QString>(QStringLiteral("https:///")) << QString();
    }
    void base()
    {
        QFETCH(std::optional<QString>, meetingUrl);
        QFETCH(QString, base);
        OrganizationEntity organization;
        organization.meetingUrl = meetingUrl;
        QCOMPARE(meetingBaseUrl(organization), base);
    }

    // The name is trimmed, each run of white space becomes one hyphen, and characters that would
    // end or split the path segment are percent-encoded. The flag always ends up in the fragment.
    void link_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QString>("link");
        const QString base = QStringLiteral("https://meet.x");
        QTest::newRow("spaces") << base << QStringLiteral(" Team  sync call ") << false
                                << QStringLiteral("https://meet.x/Team-sync-call#config.startWithVideoMuted=false");
        // Mixed white space counts as one run: "\n\r\nc" adds a single hyphen before the c.
        QTest::newRow("tabs and newlines") << base << QStringLiteral("a\t\tb\n\r\nc") << true
                                           << QStringLiteral("https://meet.x/a-b-c#config.startWithVideoMuted=true");
        QTest::newRow("base with ///") << QStringLiteral("https://meet.x///") << QStringLiteral("room") << true
                                       << QStringLiteral("https://meet.x/room#config.startWithVideoMuted=true");
        // The & stays as typed since it has no special meaning in a path, while # becomes %23, or
        // the rest of the name would start the fragment.
        QTest::newRow("Q&A #3") << base << QStringLiteral("Q&A #3") << true
                                << QStringLiteral("https://meet.x/Q&A-%233#config.startWithVideoMuted=true");
        // The name asks for true and the argument says false. With its # encoded the name stays in
        // the path, and only the argument sets the fragment.
        QTest::newRow("a setting in the name") << base << QStringLiteral("a#config.startWithVideoMuted=true") << false
                                               << QStringLiteral("https://meet.x/a%23config.startWithVideoMuted=true"
                                                                 "#config.startWithVideoMuted=false");
        // Encoding the slash keeps the two dots from being a parent segment of their own.
        QTest::newRow("../x") << base << QStringLiteral("../x") << false
                              << QStringLiteral("https://meet.x/..%2Fx#config.startWithVideoMuted=false");
        // The percent sign has to be encoded as well, to %25, or it could be read as the start of
        // an escape.
        QTest::newRow("% \\ ?") << base << QStringLiteral("50% a\\b?c") << false
                                << QStringLiteral("https://meet.x/50%25-a%5Cb%3Fc#config.startWithVideoMuted=false");
        // Letters outside ASCII stay readable in the link, not percent-encoded.
        QTest::newRow("тест 1") << base << QStringLiteral("тест 1") << true
                                << QStringLiteral("https://meet.x/тест-1#config.startWithVideoMuted=true");
    }
    void link()
    {
        QFETCH(QString, base);
        QFETCH(QString, name);
        QFETCH(bool, muted);
        QFETCH(QString, link);
        const QString built = buildMeetingLink(base, name, muted);
        // The text is compared first; the checks after it parse the link again, so they hold for
        // what QUrl makes of it.
        QCOMPARE(built, link);
        // The setting is the one fragment, and the name stays one segment of the meeting path.
        const QUrl url(built);
        QCOMPARE(url.fragment(), muted ? QStringLiteral("config.startWithVideoMuted=true")
                                       : QStringLiteral("config.startWithVideoMuted=false"));
        QCOMPARE(url.host(), QStringLiteral("meet.x"));
        // The fully encoded path keeps %2F as it is, so only real separators are counted: the one
        // between host and room.
        QCOMPARE(url.path(QUrl::FullyEncoded).count(QLatin1Char('/')), 1);
        QVERIFY(url.query().isEmpty());
    }

    // Two conditions must both hold: the feature is camera, microphone or both, and the top-level
    // page has the meeting's origin, meaning scheme, host and port. Path and fragment play no
    // part.
    void permission_data()
    {
        QTest::addColumn<QString>("topLevel");
        QTest::addColumn<MediaFeature>("feature");
        QTest::addColumn<bool>("granted");
        const QString meeting = QStringLiteral("https://meet.x/room-1");
        QTest::newRow("camera") << meeting << MediaFeature::videoCapture << true;
        QTest::newRow("microphone") << meeting << MediaFeature::audioCapture << true;
        QTest::newRow("both") << meeting << MediaFeature::audioVideoCapture << true;
        // The same origin in another spelling: host names ignore case, and 443 is the default port
        // of https.
        QTest::newRow("another room of the meeting server")
            << QStringLiteral("https://MEET.x:443/other") << MediaFeature::audioVideoCapture << true;
        QTest::newRow("location") << meeting << MediaFeature::geolocation << false;
        QTest::newRow("notifications") << meeting << MediaFeature::notifications << false;
        QTest::newRow("screen capture") << meeting << MediaFeature::desktopVideoCapture << false;
        QTest::newRow("screen and sound capture") << meeting << MediaFeature::desktopAudioVideoCapture << false;
        QTest::newRow("mouse lock") << meeting << MediaFeature::mouseLock << false;
        QTest::newRow("another origin at top level")
            << QStringLiteral("https://elsewhere.example/") << MediaFeature::audioVideoCapture << false;
        // Only the port differs from the meeting address, which is enough to make another origin.
        QTest::newRow("another port") << QStringLiteral("https://meet.x:8443/room-1") << MediaFeature::videoCapture
                                      << false;
        QTest::newRow("plain http") << QStringLiteral("http://meet.x/room-1") << MediaFeature::videoCapture << false;
        // A frame of another origin asks while the meeting page is the top level.
        QTest::newRow("a frame under the meeting page") << meeting << MediaFeature::audioCapture << true;
    }
    void permission()
    {
        QFETCH(QString, topLevel);
        QFETCH(MediaFeature, feature);
        QFETCH(bool, granted);
        // The meeting is given as a full link with its fragment, the form buildMeetingLink
        // produces.
        const QUrl meeting(QStringLiteral("https://meet.x/room-1#config.startWithVideoMuted=true"));
        QCOMPARE(mediaPermission(meeting, QUrl(topLevel), feature), granted);
    }

    // A meeting address that is not a web address grants nothing.
    void nonWebMeeting()
    {
        // Both arguments are the same address, so this refusal comes from the scheme and not from
        // a mismatch.
        const QUrl meeting(QStringLiteral("file:///tmp/room"));
        QVERIFY(!mediaPermission(meeting, meeting, MediaFeature::audioCapture));
    }
};

QTEST_GUILESS_MAIN(TestMeetingLink)
#include "tst_meeting_link.moc"
