/*
 * Runs the D-Bus notification facility against FakeNotificationServer on a real session bus and
 * checks what is sent, what is closed, what a click does and how it behaves with no server or no
 * bus. Tests with a server start it before they initialize the facility. A shown notification is
 * known to the facility by a key of organization and a second number, and to the server by the id
 * that Notify returns. Closes and signals cross the bus asynchronously, so their effects are
 * polled for.
 */
#include "core/config/app_constants.h"
#include "fake_notification_server.h"
#include "notification_fakes.h"
#include "services/notifications/dbus_notification_facility.h"
#include "services/notifications/local_notifications_service.h"
#include "support/task_helpers.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

DesktopNotificationFacility::Registration registration()
{
    return {"Halvory", "Com.Corvane.Halvory", "guid"};
}

} // namespace

class TestDbusNotificationFacility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips all the tests, so a machine without a bus reports no
        // failures.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No session bus: run under scripts/test (dbus-run-session)");
    }

    // The selected organization is process-wide; the click test sets it to 1, and later tests must
    // not inherit that.
    void cleanup() { AppConstants::setSelectedOrganizationId(std::nullopt); }

    void notifySendsTheExactArguments()
    {
        FakeNotificationServer server;
        QVERIFY(server.start());
        DbusNotificationFacility facility;
        runTask(facility.initialize(registration(), {}));
        QVERIFY(facility.hasServer());

        runTask(facility.show({1, 5}, "Ann, Bob", "New message", "{}"));

        QCOMPARE(server.notifies.size(), 1);
        const auto& notify = server.notifies.constFirst();
        QCOMPARE(notify.appName, QString("Halvory"));
        // Zero asks for a new notification instead of replacing one already shown.
        QCOMPARE(notify.replacesId, 0u);
        QCOMPARE(notify.appIcon, QString());
        QCOMPARE(notify.summary, QString("Ann, Bob"));
        QCOMPARE(notify.body, QString("New message"));
        // Actions come as pairs of key and label. The key "default" is the one a click on the
        // notification itself sends, so its label can be empty.
        QCOMPARE(notify.actions, (QStringList{"default", ""}));
        QCOMPARE(notify.hints.value("desktop-entry").toString(), QString("halvory"));
        QCOMPARE(notify.hints.value("category").toString(), QString("im.received"));
        // Asks the server to stay silent for this notification.
        QCOMPARE(notify.hints.value("suppress-sound").toBool(), true);
        QCOMPARE(notify.hints.size(), 3);
        // -1 leaves the time on screen to the server.
        QCOMPARE(notify.expireTimeout, -1);
        QCOMPARE(facility.shownCount(), 1);
    }

    void markupIsEscaped_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("summary");

        QTest::newRow("plain") << "Ann, Bob" << "Ann, Bob";
        QTest::newRow("font") << "<font color=red size=6>IT</font>" << "&lt;font color=red size=6&gt;IT&lt;/font&gt;";
        QTest::newRow("image") << "<img src=\"http://127.0.0.1:9973/t.png\">"
                               << "&lt;img src=&quot;http://127.0.0.1:9973/t.png&quot;&gt;";
        // The ampersand has to be replaced before the other characters. Done last, it would also
        // hit the new entities and turn "&lt;" into "&amp;lt;".
        QTest::newRow("entity and quote") << "R&D's <b>" << "R&amp;D&#39;s &lt;b&gt;";
    }

    // Titles are names from the server: the notification server shows them
    // as written, never as its markup.
    void markupIsEscaped()
    {
        QFETCH(QString, title);
        QFETCH(QString, summary);
        FakeNotificationServer server;
        QVERIFY(server.start());
        DbusNotificationFacility facility;
        runTask(facility.initialize(registration(), {}));

        // The same text goes in as title and body, so one row checks the escaping of both.
        runTask(facility.show({1, 5}, title, title, "{}"));

        QCOMPARE(server.notifies.size(), 1);
        QCOMPARE(server.notifies.constFirst().summary, summary);
        QCOMPARE(server.notifies.constFirst().body, summary);
    }

    void withdrawalClosesOnlyItsOwnOrganizationsNotification()
    {
        FakeNotificationServer server;
        QVERIFY(server.start());
        DbusNotificationFacility facility;
        runTask(facility.initialize(registration(), {}));
        runTask(facility.show({1, 5}, "A", "New message", "{}"));
        runTask(facility.show({2, 5}, "B", "New message", "{}"));
        // Both keys have 5 as second number and differ only in organization. The server numbers
        // from 100, so this id is 101.
        const uint second = server.notifies.at(1).id;

        facility.close({2, 5});
        // This key was never shown, so nothing may reach the server for it.
        facility.close({3, 5});

        QTRY_COMPARE(server.closes, QList<uint>{second});
        QCOMPARE(facility.shownCount(), 1);
    }

    void aNotificationClosedBeforeTheServerAnsweredIsClosedThen()
    {
        FakeNotificationServer server;
        QVERIFY(server.start());
        DbusNotificationFacility facility;
        runTask(facility.initialize(registration(), {}));

        // The task starts running at once, but its reply needs the event loop. The close on the
        // next line therefore comes while the server's id is still unknown.
        auto showing = facility.show({1, 5}, "A", "New message", "{}");
        facility.close({1, 5});
        runTask(std::move(showing));

        // The facility has to remember the early close and send it once the reply brings the id.
        QTRY_COMPARE(server.closes, QList<uint>{server.notifies.constFirst().id});
        QCOMPARE(facility.shownCount(), 0);
    }

    void theDefaultActionRunsTheClickPath()
    {
        FakeNotificationServer server;
        QVERIFY(server.start());
        auto facility = std::make_shared<DbusNotificationFacility>();
        auto chats = std::make_shared<FakeChats>();
        chats->list = {chatWithId(7)};
        auto window = std::make_shared<FakeWindow>();
        auto service = std::make_shared<LocalNotificationsService>(facility, chats,
                                                                   std::make_shared<FakeOrganizations>(), window);
        // Matches the only organization FakeOrganizations holds by default, so the click needs no
        // switch of organization.
        AppConstants::setSelectedOrganizationId(1);
        runTask(service->init());
        // Recipient 7 is the id of the one chat in the list, which is how the click finds its
        // chat; stream 3 plays no part in the expected result.
        runTask(service->showNotification(streamMessage(42, 30, 7, 3, "lunch"), 1));
        QCOMPARE(server.notifies.size(), 1);
        QCOMPARE(server.notifies.constFirst().summary, QString("general"));
        const uint id = server.notifies.constFirst().id;

        // An action with another key must do nothing. It is sent first, so had it been handled, a
        // second entry would spoil the exact comparison below.
        server.invokeAction(id, "other");
        server.invokeAction(id, "default");

        QTRY_COMPARE(chats->calls, QStringList{"select 7 lunch"});
        // The fake window says it is not minimized, so no "restore" appears between the question
        // and "show".
        QCOMPARE(window->calls, (QStringList{"minimized?", "show", "focus"}));
    }

    void notificationClosedEmptiesTheMap()
    {
        FakeNotificationServer server;
        QVERIFY(server.start());
        DbusNotificationFacility facility;
        int taps = 0;
        runTask(facility.initialize(registration(), [&](const QString&) { ++taps; }));
        runTask(facility.show({1, 5}, "A", "New message", "{}"));
        const uint id = server.notifies.constFirst().id;

        server.reportClosed(id);
        QTRY_COMPARE(facility.shownCount(), 0);

        // Nothing is left to close or to click. The bus keeps a connection's
        // messages in order: a close sent now would arrive before this Notify.
        facility.close({1, 5});
        // Sent before the reply to the next Notify on the same connection, so by the end of that
        // show a wrongly handled click would already have been counted.
        server.invokeAction(id, "default");
        runTask(facility.show({1, 6}, "A", "New message", "{}"));
        QVERIFY(server.closes.isEmpty());
        QCOMPARE(taps, 0);
    }

    // An account signed out: its organization's notifications close, also
    // one still on its way to the server; the other organization's stay.
    void closingAnOrganizationClosesOnlyItsOwn()
    {
        FakeNotificationServer server;
        QVERIFY(server.start());
        DbusNotificationFacility facility;
        runTask(facility.initialize(registration(), {}));
        runTask(facility.show({1, 5}, "A", "New message", "{}"));
        runTask(facility.show({2, 5}, "B", "New message", "{}"));
        runTask(facility.show({1, 6}, "A", "New message", "{}"));
        QCOMPARE(server.notifies.size(), 3);
        // Left unfinished on purpose: when the organization closes, this notification has no id
        // yet.
        auto pending = facility.show({1, 7}, "A", "New message", "{}");

        facility.closeOrganization(1);
        runTask(std::move(pending));

        QTRY_COMPARE(server.closes.size(), 3);
        // Compared as sets because the order of the closes is not part of the rule. Ids run from
        // 100 to 103, and all but 101, the other organization's, must be closed.
        QCOMPARE(QSet<uint>(server.closes.cbegin(), server.closes.cend()),
                 (QSet<uint>{server.notifies[0].id, server.notifies[2].id, server.notifies[3].id}));
        QCOMPARE(facility.shownCount(), 1);
    }

    void withoutAServerNothingShowsAndNothingFails()
    {
        // The expected warning is announced before initialize; QtTest fails the test if it never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Desktop notifications are off: "));
        DbusNotificationFacility facility;
        runTask(facility.initialize(registration(), {}));
        // A missing server is no error: the facility counts as initialized, and later calls simply
        // do nothing.
        QVERIFY(facility.isInitialized());
        QVERIFY(!facility.hasServer());

        runTask(facility.show({1, 5}, "A", "New message", "{}"));
        facility.close({1, 5});
        QCOMPARE(facility.shownCount(), 0);
    }

    void withoutABusNothingShows()
    {
        QTest::ignoreMessage(QtWarningMsg, "Desktop notifications are off: no session bus");
        // A connection object made from a name that was never connected is valid to hold but
        // reports itself as disconnected, which imitates a machine without a bus.
        DbusNotificationFacility facility(QDBusConnection(QStringLiteral("never-connected")));
        runTask(facility.initialize(registration(), {}));
        QVERIFY(facility.isInitialized());
        runTask(facility.show({1, 5}, "A", "New message", "{}"));
        QCOMPARE(facility.shownCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDbusNotificationFacility)
#include "tst_dbus_notification_facility.moc"
