/*
 * Runs the long-poll connection and the hub over it against devservers in the same process, and
 * checks registration, event delivery, back-off, recovery and shutdown. A connection registers an
 * event queue, polls it with GET requests that the server holds until an event comes, and deletes
 * it when stopped. The tests cause faults on the server and judge by the requests that reached it,
 * the statuses emitted and the queues left behind. Timings have to be set before the connection or
 * hub is made. Most waits run the event loop until a condition holds, with a limit that fails the
 * test.
 */
#include "real_time_test_rig.h"

#include "devserver/dev_event_queues.h"
#include "core/token_storage/token_storage.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QtTest>

namespace {


// When the long polls reached the server, in the order of its request log. The deletion of a queue
// goes to the same path, so other methods are left out. Gaps between these times show how long the
// loop waited.
QList<QDateTime> pollTimes(const DevServer& server)
{
    QList<QDateTime> times;
    for (const auto& request : server.requestsTo(QStringLiteral("/api/v1/events"))) {
        if (request.method == "GET")
            times << request.arrivedAt;
    }
    return times;
}

} // namespace

// Each test builds its own rig, so servers, queues and recorded writes start fresh.
class TestRealTimeConnection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registersWithJsonListAndStampsEvents()
    {
        RealTimeTestRig rig;
        DevServer& server = rig.addServer();
        // The id 7 is local to the client: the server doesn't know it. The checks below look for
        // it on the recorded write and on the received event.
        rig.organizations->organizations = {OrganizationEntity{.id = 7, .name = QStringLiteral("A"), .baseUrl = server.url()}};
        auto hub = rig.makeHub();
        QList<MessageEventPtr> received;
        connect(hub.get(), &MultiPollingService::messageEvent, this, [&](const MessageEventPtr& e) { received << e; });
        runTask(hub->init());
        const auto registers = server.requestsTo(QStringLiteral("/api/v1/register"));
        QCOMPARE(registers.size(), 1);
        QVERIFY(registers.first().rawTarget.contains("apply_markdown=true"));
        QVERIFY(registers.first().rawTarget.contains("simplified_presence_events=true"));
        QCOMPARE(registers.first().header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        const auto form = devserver::parseUrlEncoded(registers.first().body);
        QCOMPARE(form.size(), 2);
        QCOMPARE(form.first().first, QStringLiteral("event_types"));
        // The event types travel as one JSON array in one form field. The string list goes through
        // QVariant so that both sides are variant lists.
        QCOMPARE(QJsonDocument::fromJson(form.first().second.toUtf8()).array().toVariantList(),
                 QVariant(RealTimeConnection::registeredEventTypes()).toList());
        // The first state also fetches the organization's settings.
        QCOMPARE(form.last().first, QStringLiteral("fetch_event_types"));
        QCOMPARE(QJsonDocument::fromJson(form.last().second.toUtf8()).array().toVariantList(),
                 QVariant(RealTimeConnection::registeredEventTypes() << QStringLiteral("realm")).toList());
        // The defaults of absent limits and meeting URL are written for this organization.
        QCOMPARE(rig.meetingUrl->writes.size(), 1);
        QCOMPARE(rig.meetingUrl->writes.first().second, 7);
        QVERIFY(!rig.meetingUrl->writes.first().first);

        rig.sendMessage(server, QStringLiteral("hello"));
        // The message comes back through the held poll, so the event loop has to run until it
        // arrives.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 5000);
        QCOMPARE(received.first()->organizationId, 7);
        QCOMPARE(received.first()->message.subject, QStringLiteral("news"));
        runTask(hub->closeConnection(7));
    }

    // A server that names its meeting server and its channel limits has them
    // written for the organization, from the registration's first state.
    void theServersMeetingServerAndLimitsAreWritten()
    {
        RealTimeTestRig rig;
        DevServer& server = rig.addServer();
        // Set before init(), because the values are read from the answer to the registration.
        devserver::EventQueues::of(server).jitsiServerUrl = QStringLiteral("https://meet.example.org");
        devserver::EventQueues::of(server).maxStreamNameLength = 60;
        devserver::EventQueues::of(server).maxStreamDescriptionLength = 1024;
        rig.organizations->organizations = {OrganizationEntity{.id = 7, .name = QStringLiteral("A"), .baseUrl = server.url()}};
        auto hub = rig.makeHub();
        runTask(hub->init());
        QCOMPARE(rig.meetingUrl->writes.size(), 1);
        QCOMPARE(rig.meetingUrl->writes.first().first, std::optional<QString>(QStringLiteral("https://meet.example.org")));
        QCOMPARE(rig.meetingUrl->writes.first().second, 7);
        QCOMPARE(rig.streamSettings->writes.size(), 1);
        // Description length first, then name length, then the organization: 1024, 60, 7.
        QCOMPARE(rig.streamSettings->writes.first(), std::make_tuple(qint64(1024), qint64(60), qint64(7)));
        runTask(hub->closeConnection(7));
    }

    // With 40 ms to start, a cap of 160 and 5 of jitter, the waits are 40 + 5 = 45, 80 + 5 = 85,
    // and 160 + 5 = 165 from there on. The jitter is added after the cap. Five failures give six
    // polls and so five gaps.
    void backOffDoublesToTheCap()
    {
        RealTimeTestRig rig;
        rig.timings.jitter = [] { return std::chrono::milliseconds(5); };
        DevServer& server = rig.addServer();
        auto connection = rig.makeConnection(server, 1);
        QList<ConnectionStatus> statuses;
        connect(connection.get(), &RealTimeConnection::connectionStatus, this,
                [&](const ConnectionEntity& s) { statuses << s.status; });
        DebugHookRecorder hook;
        server.failNext(QStringLiteral("/events"), 5, 500);
        runTask(connection->start());
        QTRY_VERIFY_WITH_TIMEOUT(pollTimes(server).size() >= 6, 5000);
        // The sixth poll meets no fault and is held for lack of events. The heartbeat answers it,
        // and that success brings the last active status.
        devserver::EventQueues::of(server).push(rig.servers.front()->demoUser->id,
                                                QJsonObject{{QStringLiteral("type"), QStringLiteral("heartbeat")}});
        const auto times = pollTimes(server);
        const QList<int> expected{45, 85, 165, 165, 165};
        for (int i = 0; i < expected.size(); ++i) {
            const qint64 gap = times[i].msecsTo(times[i + 1]);
            // The 5 ms below allow for rounding, the 120 above for a slow machine: a wait of 45 ms
            // passes from 40 up to 164.
            QVERIFY2(gap >= expected[i] - 5 && gap < expected[i] + 120, qPrintable(QString::number(gap)));
        }
        // Five failures in a row report inactive once, so four statuses are expected and not
        // eight.
        QTRY_COMPARE_WITH_TIMEOUT(statuses.size(), 4, 2000);
        QCOMPARE(statuses, (QList<ConnectionStatus>{ConnectionStatus::connecting, ConnectionStatus::active,
                                                    ConnectionStatus::inactive, ConnectionStatus::active}));
        runTask(connection->stop());
    }

    void aRateLimitHoldsThePollAtLeastItsWait()
    {
        RealTimeTestRig rig;
        DevServer& server = rig.addServer();
        auto connection = rig.makeConnection(server, 1);
        // The client's own resend meets the second 429; the loop's back-off
        // (40 ms) must then still wait the server's 0.4 s.
        server.rateLimitNext(QStringLiteral("/events"), 2, 0.4);
        runTask(connection->start());
        QTRY_VERIFY_WITH_TIMEOUT(pollTimes(server).size() >= 3, 5000);
        const auto times = pollTimes(server);
        for (int i = 0; i < 2; ++i) {
            // 400 ms less 5 for rounding. The first gap is the client's own resend, the second the
            // wait of the loop.
            const qint64 gap = times[i].msecsTo(times[i + 1]);
            QVERIFY2(gap >= 395, qPrintable(QString::number(gap)));
        }
        runTask(connection->stop());
    }

    // A queue the server no longer knows is replaced without back-off. The limits of 1000 ms below
    // are far under the initial delay of 5000, so a single sleep would fail the test.
    void badQueueReregistersAtOnce()
    {
        RealTimeTestRig rig;
        rig.timings.initialDelay = std::chrono::milliseconds(5000);  // any sleep would show
        DevServer& server = rig.addServer();
        auto connection = rig.makeConnection(server, 3);
        QList<MessageEventPtr> received;
        connect(connection.get(), &RealTimeConnection::messageEvent, this, [&](const MessageEventPtr& e) { received << e; });
        runTask(connection->start());
        // The id can be read right away: the registration is over when start() completes.
        const QString firstQueue = *connection->queueId();
        // Waits until a poll is under way, so that the expiry hits a connection in its normal
        // state.
        QTRY_COMPARE_WITH_TIMEOUT(pollTimes(server).size(), 1, 2000);
        devserver::EventQueues::of(server).expireAll();
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(QStringLiteral("/api/v1/register")).size(), 2, 1000);
        // The id may be absent between the two queues, hence the test for a value before it is
        // dereferenced.
        QTRY_VERIFY_WITH_TIMEOUT(connection->queueId() && *connection->queueId() != firstQueue, 1000);
        rig.sendMessage(server, QStringLiteral("after"));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 1000);
        QCOMPARE(received.first()->organizationId, 3);
        runTask(connection->stop());
    }

    // Losing the server gives inactive. Once it answers again its queues are gone, so the
    // connection registers anew and goes through connecting to active, where a mere failed poll
    // would go straight back to active.
    void statusOrderAcrossServerRestart()
    {
        RealTimeTestRig rig;
        DevServer& server = rig.addServer();
        auto connection = rig.makeConnection(server, 1);
        QList<ConnectionStatus> statuses;
        connect(connection.get(), &RealTimeConnection::connectionStatus, this,
                [&](const ConnectionEntity& s) { statuses << s.status; });
        DebugHookRecorder hook;
        runTask(connection->start());
        QTRY_COMPARE_WITH_TIMEOUT(pollTimes(server).size(), 1, 2000);
        // Faults come before the restart: a poll sent in between would otherwise reach a healthy
        // server, and the inactive status might not appear.
        server.dropNext(QStringLiteral("*"), 1000);
        devserver::EventQueues::of(server).restart();
        // The held poll and at least two more, so the loop has failed and tried again before the
        // server recovers.
        QTRY_VERIFY_WITH_TIMEOUT(pollTimes(server).size() >= 3, 3000);
        server.clearFaults();
        QTRY_COMPARE_WITH_TIMEOUT(statuses.size(), 5, 3000);
        QCOMPARE(statuses, (QList<ConnectionStatus>{ConnectionStatus::connecting, ConnectionStatus::active,
                                                    ConnectionStatus::inactive, ConnectionStatus::connecting,
                                                    ConnectionStatus::active}));
        rig.sendMessage(server, QStringLiteral("back"));
        runTask(connection->stop());
    }

    void stopDuringHeldPollIsImmediate()
    {
        RealTimeTestRig rig;
        // Back to the default timings, so that a quick stop can't be owed to the short delays of
        // the rig.
        rig.timings = RealTimeTimings{};
        DevServer& server = rig.addServer();
        auto connection = rig.makeConnection(server, 1);
        runTask(connection->start());
        QTRY_COMPARE_WITH_TIMEOUT(pollTimes(server).size(), 1, 2000);
        QTest::qWait(50);
        QElapsedTimer timer;
        timer.start();
        runTask(connection->stop());
        // The poll would be held for the server's whole hold limit: the stop
        // ends far sooner, however busy the machine.
        const qint64 hold = devserver::EventQueues::of(server).holdLimit.count();
        // Compared with a tenth of the server's own hold limit, so the check follows that limit if
        // it changes.
        QVERIFY2(timer.elapsed() < hold / 10, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!connection->queueId());
        // The stop has also deleted the queue on the server, not just given up the poll.
        QVERIFY(devserver::EventQueues::of(server).queues().isEmpty());
    }

    void aConnectionLeftAtShutdownIsFreed_data()
    {
        // serverAnswers tells whether the deletion of the queue gets its answer, closedFirst
        // whether closeAll() runs before the hub is destroyed.
        QTest::addColumn<bool>("serverAnswers");
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("hub destroyed, deletion answered") << true << false;
        QTest::newRow("hub destroyed, deletion unanswered") << false << false;
        QTest::newRow("all closed, deletion unanswered") << false << true;
    }

    // The end of the process: the queue deletion completes, or is given up
    // after the grace, and the stop lets go of the connection and its requests.
    void aConnectionLeftAtShutdownIsFreed()
    {
        QFETCH(bool, serverAnswers);
        QFETCH(bool, closedFirst);
        RealTimeTestRig rig;
        // The longest wait for a deletion without an answer. It is short so that the unanswered
        // rows end soon.
        rig.timings.shutdownGrace = std::chrono::milliseconds(100);
        DevServer& server = rig.addServer();
        auto hub = rig.makeHub();
        runTask(hub->addConnection(1, server.url()));
        QTRY_COMPARE_WITH_TIMEOUT(pollTimes(server).size(), 1, 2000);
        // A weak pointer, since a shared one would itself keep the connection alive. That it
        // expires shows that no coroutine or request still holds the connection.
        std::weak_ptr<RealTimeConnection> connection = hub->connection(1);
        // The poll has already arrived, so the next request to this path is the deletion.
        if (!serverAnswers)
            server.holds().holdNext(QStringLiteral("/events"));
        if (closedFirst) {
            runTask(hub->closeAll());
            QVERIFY(hub->connections().empty());
        }
        hub.reset();
        QTRY_VERIFY_WITH_TIMEOUT(connection.expired(), 5000);
        // An unanswered deletion is still held at this point and its queue still exists. An
        // answered one leaves neither.
        QCOMPARE(server.holds().heldCount(), serverAnswers ? 0 : 1);
        QCOMPARE(devserver::EventQueues::of(server).queues().isEmpty(), serverAnswers);
        server.holds().releaseAll();
    }

    void onlySignedInOrganizationsConnect()
    {
        RealTimeTestRig rig;
        DebugHookRecorder hook;
        // The organization's id serves as its port. An API key is enough to connect (4), and so is
        // a CSRF token with a session id (2).
        const auto url = [](int port) { return QStringLiteral("http://127.0.0.1:%1").arg(port); };
        runTask(rig.tokenStorage->saveCsrfTokenCookie(url(2), QStringLiteral("csrf")));
        runTask(rig.tokenStorage->saveSessionIdCookie(url(2), QStringLiteral("session")));
        runTask(rig.tokenStorage->saveCsrfTokenCookie(url(3), QStringLiteral("csrf")));
        runTask(rig.tokenStorage->saveSessionIdCookie(url(3), QString()));
        runTask(rig.tokenStorage->saveToken(url(4), QStringLiteral("a@b"), QStringLiteral("key")));
        for (int id = 1; id <= 5; ++id)
            rig.organizations->organizations.append(OrganizationEntity{.id = id, .name = QStringLiteral("O"), .baseUrl = url(id)});
        auto hub = rig.makeHub();
        runTask(hub->init());
        // The ids are copied out first, because closing a connection changes the map being walked.
        // The comparison below relies on the map being in order of id.
        QList<qint64> ids;
        for (const auto& [id, connection] : hub->connections())
            ids << id;
        // 1 and 5 have no credentials; 3 has a CSRF token but an empty session id.
        QCOMPARE(ids, (QList<qint64>{2, 4}));
        for (qint64 id : ids)
            runTask(hub->closeConnection(id));
    }

    // A check that read the credentials before a sign-out, and reaches the
    // organization after it, must not open a connection that would register
    // without a key and retry that for good.
    void noConnectionOpensOnceTheCredentialsAreGone()
    {
        RealTimeTestRig rig;
        DevServer& server = rig.addServer();
        DevServer& stillSignedIn = rig.addServer();
        // addServer() stored this key. Removing it is the sign-out, while the second server keeps
        // its own.
        runTask(rig.tokenStorage->deleteToken(server.url()));
        auto hub = rig.makeHub();
        // Both ways of opening a connection have to look at the stored credentials again.
        runTask(hub->addConnection(1, server.url()));
        runTask(hub->ensureConnection(1, server.url()));
        QVERIFY(hub->connections().empty());
        QVERIFY(server.requestsTo(QStringLiteral("/api/v1/register")).isEmpty());
        // Per organization: the other one, still signed in, connects.
        runTask(hub->addConnection(2, stillSignedIn.url()));
        QCOMPARE(hub->connections().size(), 1);
        QTRY_VERIFY(!stillSignedIn.requestsTo(QStringLiteral("/api/v1/register")).isEmpty());
        // Closed here: a poll left running would fail in the next test.
        runTask(hub->closeConnection(2));
    }

    void twoOrganizationsDeliverOnceEach()
    {
        RealTimeTestRig rig;
        DevServer& first = rig.addServer();
        DevServer& second = rig.addServer();
        rig.organizations->organizations = {OrganizationEntity{.id = 1, .name = QStringLiteral("A"), .baseUrl = first.url()},
                                            OrganizationEntity{.id = 2, .name = QStringLiteral("B"), .baseUrl = second.url()}};
        auto hub = rig.makeHub();
        QList<MessageEventPtr> received;
        connect(hub.get(), &MultiPollingService::messageEvent, this, [&](const MessageEventPtr& e) { received << e; });
        DebugHookRecorder hook;
        // Interleaved, not awaited one by one.
        bool d1 = false, d2 = false, d3 = false, d4 = false, d5 = false;
        // Starts a task without waiting for it. The lambda captures nothing, since a coroutine may
        // outlive the captures of its lambda; the task is moved into the coroutine's own frame. An
        // error is reported to the hook, and the flag is set either way, so a failure shows in the
        // reports and not as a time-out.
        auto run = [](QCoro::Task<void> task, bool& done) -> QCoro::Task<void> {
            try {
                co_await std::move(task);
            } catch (...) {
                DebugInspection::report(QStringLiteral("test"), std::current_exception());
            }
            done = true;
        };
        // QCoro tasks run at once up to their first suspension, so these five overlap. The result
        // must still be one connection and one queue for each organization: the add and the ensure
        // of 1 don't double up, and the last call brings 2 back after its close.
        auto t1 = run(hub->addConnection(1, first.url()), d1);
        auto t2 = run(hub->ensureConnection(1, first.url()), d2);
        auto t3 = run(hub->addConnection(2, second.url()), d3);
        auto t4 = run(hub->closeConnection(2), d4);
        auto t5 = run(hub->ensureAllConnections(), d5);
        QTRY_VERIFY_WITH_TIMEOUT(d1 && d2 && d3 && d4 && d5, 5000);
        QVERIFY2(hook.reports().isEmpty(), qPrintable(hook.descriptions().join(QStringLiteral("; "))));
        QCOMPARE(hub->connections().size(), size_t(2));
        QCOMPARE(devserver::EventQueues::of(first).queues().size(), 1);
        QCOMPARE(devserver::EventQueues::of(second).queues().size(), 1);

        rig.sendMessage(first, QStringLiteral("one"));
        rig.sendMessage(second, QStringLiteral("two"));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 3000);
        // Time for a duplicate to show up: the wait above ends as soon as two events are there.
        QTest::qWait(100);
        QCOMPARE(received.size(), 2);
        // Two servers deliver in no fixed order, so the events are looked up by content. The
        // server sends rendered HTML, which turns "one" into "<p>one</p>".
        QHash<QString, qint64> byContent;
        for (const auto& event : received)
            byContent.insert(event->message.content, event->organizationId);
        QCOMPARE(byContent.value(QStringLiteral("<p>one</p>")), 1);
        QCOMPARE(byContent.value(QStringLiteral("<p>two</p>")), 2);

        // The second server dies; the first keeps delivering.
        second.dropNext(QStringLiteral("*"), 100000);
        devserver::EventQueues::of(second).restart();
        // Whether the pass throws because of the dead server doesn't matter here. What counts is
        // that the first organization still gets its message.
        try {
            runTask(hub->ensureAllConnections());
        } catch (...) {
        }
        rig.sendMessage(first, QStringLiteral("three"));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3, 3000);
        QCOMPARE(received.last()->organizationId, 1);
        runTask(hub->closeConnection(1));
        // The faults end before the close, so that the deletion can reach the second server.
        second.clearFaults();
        runTask(hub->closeConnection(2));
    }
};

QTEST_GUILESS_MAIN(TestRealTimeConnection)
#include "tst_real_time_connection.moc"
