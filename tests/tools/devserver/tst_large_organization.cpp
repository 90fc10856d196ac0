/*
 * Seeds a scaled-down organization into a server inside the test process and checks it from two
 * sides: over HTTP, signed in as the demo user, and directly through the server's own stores.
 * init() gives each test function a fresh server, organization and client, so nothing carries over
 * between them. The last test also registers an event queue, runs the trickle by hand and polls
 * until the expected kinds of event have arrived.
 */
#include "core/http_adapters/http_client.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/extension_store.h"
#include "devserver/large/large_organization.h"
#include "devserver/large/large_trickle.h"
#include "support/task_helpers.h"

#include <QSet>

using namespace devserver;
using namespace std::chrono_literals;

namespace {

constexpr auto demoEmail = "demo@halvory.local";
// At this scale the busiest channel has to fit into the 5000 messages that servesTheNamedSizes()
// asks for in one page.
constexpr double scale = 0.05;

} // namespace

// The large organization, scaled down, as a client sees it through the HTTP
// API, and its trickle through an event queue.
class TestLargeOrganization : public QObject {
    Q_OBJECT

private:
    LargeSizes m_sizes = LargeSizes::scaled(scale);
    std::unique_ptr<DevServer> m_server;
    std::optional<LargeOrganization> m_large;
    std::unique_ptr<HttpClient> m_client;

    // Joins the demo user's email and API key with a colon and encodes them as Base64 for HTTP
    // Basic. The user is looked up in the server on each call, so init() must have seeded the
    // organization first.
    HttpRequestOptions auth() const
    {
        const User* me = m_server->organization().userById(m_large->demoUserId());
        HttpRequestOptions options;
        options.headers.append({"Authorization", "Basic " + (me->email + u':' + me->apiKey).toUtf8().toBase64()});
        return options;
    }
    // The reply serves two tests: one reads the initial state in it, the other the queue id.
    QJsonObject registerQueue()
    {
        return runTask(m_client->post(QStringLiteral("/api/v1/register"), HttpBody::form({}), auth())).jsonObject();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function. Seeding comes before start(), so the first
    // request already finds the whole organization, and the client comes last because it takes the
    // server's URL when it is made.
    void init()
    {
        m_server = std::make_unique<DevServer>();
        m_large = LargeOrganization::seed(*m_server, QString::fromLatin1(demoEmail), QStringLiteral("pw"), m_sizes);
        QVERIFY(m_server->start());
        m_client = std::make_unique<HttpClient>(HttpClientOptions{m_server->url(), 10s, true});
    }
    // The client goes first, so it is gone before the server it talks to.
    void cleanup()
    {
        m_client.reset();
        m_server.reset();
        m_large.reset();
    }

    // Every figure the organization promises, as the API serves it.
    void servesTheNamedSizes()
    {
        const QJsonObject state = registerQueue();
        QCOMPARE(state.value(QStringLiteral("subscriptions")).toArray().size(), m_sizes.subscribed);
        QCOMPARE(state.value(QStringLiteral("never_subscribed")).toArray().size(), m_sizes.channels - m_sizes.subscribed);
        QCOMPARE(state.value(QStringLiteral("unread_msgs")).toObject().value(QStringLiteral("count")).toInteger(),
                 m_sizes.unread);
        QCOMPARE(m_server->organization().users().size(), m_sizes.users);
        QCOMPARE(m_server->organization().chat.messages().size(), m_sizes.messages);

        // The busiest channel: its exact share of the history, the most topics.
        const QJsonObject page = runTask(m_client->get(QStringLiteral("/api/v1/messages"),
                                                       {{QStringLiteral("anchor"), "newest"},
                                                        {QStringLiteral("num_before"), 5000},
                                                        {QStringLiteral("num_after"), 0},
                                                        {QStringLiteral("narrow"),
                                                         QStringLiteral(R"([{"operator":"channel","operand":"general"}])")}},
                                                       auth()))
                                     .jsonObject();
        // The page runs back from the newest message and num_before is only an upper limit, so the
        // sizes match when the whole channel fits. The narrow names the channel while the topics
        // request below uses its id; both must mean the same one.
        QCOMPARE(page.value(QStringLiteral("messages")).toArray().size(), m_sizes.busiestChannelMessages);
        const QJsonArray topics = runTask(m_client->get(QStringLiteral("/api/v1/users/me/%1/topics")
                                                            .arg(m_large->busiestChannelId()),
                                                        {}, auth()))
                                      .jsonObject()
                                      .value(QStringLiteral("topics"))
                                      .toArray();
        QCOMPARE(topics.size(), m_sizes.maxTopics);

        // Folders with pins beside the system folder, and drafts.
        ExtensionStore& extensions = ExtensionStore::of(*m_server);
        QCOMPARE(extensions.folders(m_large->demoUserId()).size(), m_sizes.folders + 1);
        int pinned = 0;
        for (const ExtensionStore::Item& item : extensions.itemsOfUser(m_large->demoUserId()))
            pinned += item.pinnedAt.has_value();
        QVERIFY(pinned >= 3);
        QVERIFY(!m_server->organization().chat.channelState.drafts(m_large->demoUserId()).isEmpty());
    }

    // Two starts serve the same channels, topics and history.
    void sameAtEveryStart()
    {
        // This server is not started: the comparison reads both organizations in memory, without
        // HTTP.
        DevServer other;
        const LargeOrganization again =
            LargeOrganization::seed(other, QString::fromLatin1(demoEmail), QStringLiteral("pw"), m_sizes);
        // Sizes are compared before each loop because a failed QCOMPARE leaves the function, which
        // keeps at(i) within both lists.
        QCOMPARE(again.channels().size(), m_large->channels().size());
        for (qsizetype i = 0; i < again.channels().size(); ++i) {
            QCOMPARE(again.channels().at(i).topics, m_large->channels().at(i).topics);
            QCOMPARE(again.channels().at(i).members, m_large->channels().at(i).members);
        }
        const QList<ChatMessage>& mine = m_server->organization().chat.messages();
        const QList<ChatMessage>& theirs = other.organization().chat.messages();
        QCOMPARE(theirs.size(), mine.size());
        for (qsizetype i = 0; i < mine.size(); ++i) {
            QCOMPARE(theirs.at(i).raw, mine.at(i).raw);
            QCOMPARE(theirs.at(i).streamId, mine.at(i).streamId);
            QCOMPARE(theirs.at(i).topic, mine.at(i).topic);
            QCOMPARE(theirs.at(i).senderId, mine.at(i).senderId);
            QCOMPARE(theirs.at(i).flags, mine.at(i).flags);
        }
    }

    // A round of the trickle brings messages, an edit, a move, a reaction
    // and a read mark of the demo user to the demo user's queue.
    void trickleReachesTheQueue()
    {
        // Registering comes before the first tick, so that the events of all twenty rounds can
        // reach the queue.
        const QJsonObject registered = registerQueue();
        const QString queueId = registered.value(QStringLiteral("queue_id")).toString();
        QVERIFY(!queueId.isEmpty());
        LargeTrickle trickle(*m_server, *m_large, 10ms);
        for (int i = 0; i < 20; ++i)
            trickle.tick();
        QSet<QString> seen;
        // Each poll asks from event id -1 without blocking, so it may bring events seen before;
        // the set absorbs repeats and keeps the kinds from earlier polls.
        const auto poll = [&] {
            const QJsonArray events = runTask(m_client->get(QStringLiteral("/api/v1/events"),
                                                            {{QStringLiteral("queue_id"), queueId},
                                                             {QStringLiteral("last_event_id"), -1},
                                                             {QStringLiteral("dont_block"), true}},
                                                            auth()))
                                          .jsonObject()
                                          .value(QStringLiteral("events"))
                                          .toArray();
            for (const QJsonValue& value : events) {
                const QJsonObject event = value.toObject();
                // The bare type is too coarse for some events: an update_message with content
                // becomes "edit" and one without "move", while a read mark becomes
                // "update_message_flags read".
                QString type = event.value(QStringLiteral("type")).toString();
                if (type == QLatin1String("update_message"))
                    type = event.contains(QStringLiteral("content")) ? QStringLiteral("edit") : QStringLiteral("move");
                else if (type == QLatin1String("update_message_flags"))
                    type += QLatin1Char(' ') + event.value(QStringLiteral("flag")).toString();
                else if (type == QLatin1String("message"))
                    type += QLatin1Char(' ') + event.value(QStringLiteral("message")).toObject().value(QStringLiteral("type")).toString();
                seen << type;
            }
        };
        const QSet<QString> expected{QStringLiteral("message stream"), QStringLiteral("message private"),
                                     QStringLiteral("edit"), QStringLiteral("move"), QStringLiteral("reaction"),
                                     QStringLiteral("update_message_flags read")};
        // The macro evaluates the expression again until it holds or ten seconds pass, so each
        // attempt polls first and then looks for all expected kinds; further kinds do no harm. The
        // outer parentheses keep the comma from splitting the macro's arguments.
        QTRY_VERIFY_WITH_TIMEOUT((poll(), seen.contains(expected)), 10000);
    }
};

// Needs no display, as it runs on a core application. The .moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLargeOrganization)
#include "tst_large_organization.moc"
