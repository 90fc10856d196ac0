/*
 * Runs the path from a message posted to a server through to a desktop notification and back to
 * its withdrawal. Two development servers feed one polling hub, the cubit turns the hub's events
 * into notifications and sounds, and the D-Bus facility passes them to a fake notification server
 * on the session bus. Posts go over plain HTTP, apart from the hub, so what the test sees has come
 * back through the event queues. The notification server starts before the facility, and the
 * connections must be active before their registrations are read.
 */
#include "features/notifications/notifications_cubit.h"
#include "services/notifications/dbus_notification_facility.h"
#include "services/notifications/fake_notification_server.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/notification_fakes.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_test_rig.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

namespace {

// POSTs a form to the devserver's REST API with the user's own key; the
// reply's JSON body (empty when it failed).
QJsonObject postAs(DevServer& server, const devserver::User& user, const QString& path, const QByteArray& form)
{
    // The manager is local, so the call has to wait for the reply and read it before returning.
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(server.url() + "/api/v1" + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // Basic authentication takes the base64 form of "email:key", with the API key in the
    // password's place.
    request.setRawHeader("Authorization", "Basic " + (user.email + ":" + user.apiKey).toUtf8().toBase64());
    QNetworkReply* reply = network.post(request, form);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that is already finished emits no further signal, and waiting for one would use up
    // the full ten seconds. The wait runs the event loop, so the hub's polling goes on meanwhile.
    if (!reply->isFinished())
        finished.wait(10000);
    // After a timeout or a failed connection the attribute is missing and reads as 0, which gives
    // the same empty result as a refusal.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return status == 200 ? body : QJsonObject();
}

// The brackets are percent-encoded by hand and the text by Qt: user 7 and "hi you" give
// type=private&to=%5B7%5D&content=hi%20you, a recipient list with one id.
QByteArray directTo(qint64 userId, const QString& text)
{
    return "type=private&to=%5B" + QByteArray::number(userId) + "%5D&content=" + QUrl::toPercentEncoding(text);
}

} // namespace

class TestE2eNotifications : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the test functions too.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No session bus: run under scripts/test (dbus-run-session)");
    }

    // Two organizations on their own devservers, each with a colleague who
    // writes to the demo user: both messages reach the notification server
    // with their titles; reading one through the API closes only that one.
    void twoOrganizationsNotifyAndReadingOneClosesOnlyIt()
    {
        FakeNotificationServer server;
        QVERIFY(server.start());
        RealTimeTestRig rig;
        DevServer& first = rig.addServer();
        DevServer& second = rig.addServer();
        const devserver::User ann = first.organization().addUser("ann@halvory.local", "Ann Lee", "pw-ann");
        const devserver::User bob = second.organization().addUser("bob@halvory.local", "Bob Stone", "pw-bob");
        const devserver::User demoFirst = *first.organization().userByEmail(DevServerFixture::demoEmail);
        const devserver::User demoSecond = *second.organization().userByEmail(DevServerFixture::demoEmail);

        // Muted before the hub connects, because the registration checked below is a snapshot that
        // has to contain this topic already.
        first.organization().chat.channelState.setVisibilityPolicy(demoFirst.id, 1, "lunch", 1);

        std::shared_ptr<MultiPollingService> hub(rig.makeHub());
        runTask(hub->addConnection(1, first.url()));
        runTask(hub->addConnection(2, second.url()));
        // The checks below dereference the registrations, so both connections must be up first.
        QTRY_VERIFY(hub->connection(1)->isActive() && hub->connection(2)->isActive());
        // Each registration names the own user and the topics muted then.
        QCOMPARE(hub->registration(1)->ownUserId, std::optional<qint64>(demoFirst.id));
        QCOMPARE(hub->registration(1)->userTopics,
                 (QList<QueueRegistration::UserTopic>{{1, "lunch", TopicVisibilityPolicy::muted}}));
        QCOMPARE(hub->registration(2)->ownUserId, std::optional<qint64>(demoSecond.id));
        QVERIFY(!hub->registration(3));

        auto facility = std::make_shared<DbusNotificationFacility>();
        auto chats = std::make_shared<FakeChats>();
        auto service = std::make_shared<LocalNotificationsService>(
            facility, chats, std::make_shared<FakeOrganizations>(), std::make_shared<FakeWindow>());
        runTask(service->init());
        auto sound = std::make_shared<FakeSound>();
        // The last member, where a registration lookup can be passed, stays empty, and the fake
        // profile is given no user here. That leaves the hub's registrations to name the own
        // users.
        NotificationsCubit cubit(NotificationsDependencies{hub, std::make_shared<FakeProfile>(), chats,
                                                          std::make_shared<MemoryPreferencesStore>(), service, sound,
                                                          {}});

        // One's own message notifies nobody: the registration names the own user.
        QVERIFY(!postAs(first, demoFirst, "/messages", directTo(ann.id, "mine")).isEmpty());
        const QJsonObject fromAnn = postAs(first, ann, "/messages", directTo(demoFirst.id, "hello from the first"));
        QVERIFY(!fromAnn.isEmpty());
        // Sent through the other server, so its arrival order relative to the first colleague's
        // message is open.
        QVERIFY(!postAs(second, bob, "/messages", directTo(demoSecond.id, "hello from the second")).isEmpty());

        QTRY_COMPARE(server.notifies.size(), 2);
        // Sorting makes the comparison independent of which queue delivered first.
        QStringList titles{server.notifies.at(0).summary, server.notifies.at(1).summary};
        titles.sort();
        QCOMPARE(titles, (QStringList{"Ann Lee", "Bob Stone"}));
        QCOMPARE(sound->played, (QStringList{"audio/pop.wav", "audio/pop.wav"}));
        // The notification is picked by its title for the same reason; its id is needed to
        // recognise the close.
        const auto fromFirst = server.notifies.at(0).summary == "Ann Lee" ? server.notifies.at(0)
                                                                            : server.notifies.at(1);
        const qint64 annMessageId = fromAnn.value("id").toInteger();

        // For message 12 the form reads messages=[12]&op=add&flag=read once decoded.
        QVERIFY(!postAs(first, demoFirst, "/messages/flags",
                        "messages=%5B" + QByteArray::number(annMessageId) + "%5D&op=add&flag=read")
                     .isEmpty());

        // Comparing the whole list also proves that no second close came with it; the id here is
        // the notification's, not the message's. One notification remains shown, the one from the
        // second server.
        QTRY_COMPARE(server.closes, QList<uint>{fromFirst.id});
        QCOMPARE(facility->shownCount(), 1);
        // The queues are deleted while their servers still answer: a stop
        // left running at the end would outlive the test.
        runTask(hub->closeAll());
    }
};

// The guiless main supplies an event loop without needing a display.
QTEST_GUILESS_MAIN(TestE2eNotifications)
#include "tst_e2e_notifications.moc"
