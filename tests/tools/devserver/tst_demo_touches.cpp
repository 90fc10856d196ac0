/*
 * Seeds a demo organization, registers an event queue for its demo user, touches colleagues'
 * messages 40 times and then reads the queue in a single request. The events found there are
 * compared with the organization's own messages, which are read directly. Registration has to come
 * before the touches, or their events would not be in the queue.
 */
#include "core/http_adapters/http_client.h"
#include "devserver/demo/demo_organization.h"
#include "devserver/demo/demo_touches.h"
#include "devserver/dev_server.h"
#include "support/task_helpers.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

using namespace devserver;
using namespace std::chrono_literals;

// The demo's touches of recent colleague messages reach an event queue as
// reactions, edits and deletions, and change the history the same way.
class TestDemoTouches : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void touchesReachTheQueue()
    {
        DevServer server;
        const DemoOrganization demo =
            DemoOrganization::seed(server, QStringLiteral("demo@halvory.local"), QStringLiteral("test-password"));
        QVERIFY(server.start());
        HttpClient client(HttpClientOptions{server.url(), 5s, true});
        const User* me = server.organization().userById(demo.demoUserId());
        HttpRequestOptions auth;
        auth.headers.append({"Authorization", "Basic " + (me->email + u':' + me->apiKey).toUtf8().toBase64()});
        // New messages are asked for although none may arrive. Without "message" in this list, the
        // later check for its absence would pass whatever the touches did.
        const HttpBody::Fields fields{{QStringLiteral("event_types"),
                                       QStringLiteral("[\"message\",\"reaction\",\"update_message\",\"delete_message\"]")}};
        const QString queueId = runTask(client.post(QStringLiteral("/api/v1/register"), HttpBody::form(fields), auth))
                                    .jsonObject()
                                    .value(QStringLiteral("queue_id"))
                                    .toString();
        QVERIFY(!queueId.isEmpty());

        const qsizetype before = server.organization().chat.messages().size();
        // The fixed seed gives the same sequence of random numbers on each run, so whether 40
        // rounds bring all three kinds of touch is not left to chance.
        QRandomGenerator random(7);
        for (int i = 0; i < 40; ++i)
            touchRecentColleagueMessage(server, demo, random);

        const QJsonArray events =
            runTask(client.get(QStringLiteral("/api/v1/events"),
                               {{QStringLiteral("queue_id"), queueId},
                                {QStringLiteral("last_event_id"), -1},
                                {QStringLiteral("dont_block"), true}},
                               auth))
                .jsonObject()
                .value(QStringLiteral("events"))
                .toArray();
        QSet<QString> types;
        int deletions = 0;
        for (const QJsonValue& value : events) {
            const QJsonObject event = value.toObject();
            const QString type = event.value(QStringLiteral("type")).toString();
            types.insert(type);
            if (type == QLatin1String("delete_message")) {
                ++deletions;
                // The event and the stored messages must agree: a message reported as deleted can
                // no longer be found.
                QVERIFY(!server.organization().chat.message(event.value(QStringLiteral("message_id")).toInteger()));
            }
        }
        QVERIFY(types.contains(QStringLiteral("reaction")));
        QVERIFY(types.contains(QStringLiteral("update_message")));
        QVERIFY(types.contains(QStringLiteral("delete_message")));
        QVERIFY(!types.contains(QStringLiteral("message")));
        // Reactions and edits leave the number of messages alone, so only deletions may lower it:
        // 100 messages and 4 deletions must leave 96.
        QCOMPARE(server.organization().chat.messages().size(), before - deletions);
    }
};

QTEST_MAIN(TestDemoTouches)
#include "tst_demo_touches.moc"
