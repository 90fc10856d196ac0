#include "conversation_rig.h"

#include "core/config/app_constants.h"
#include "devserver/dev_server.h"
#include "support/task_helpers.h"

#include <QtTest>

namespace {

using namespace std::chrono_literals;

// How often a text shows among the messages and the echoes of a state.
template <typename State>
int shownCount(const State& state, const QString& text)
{
    int count = 0;
    for (const MessageEntity& message : state.messages + state.outbox)
        count += message.content.contains(text) ? 1 : 0;
    return count;
}

QList<DevServer::LoggedRequest> sends(DevServer& server)
{
    QList<DevServer::LoggedRequest> posts;
    for (const DevServer::LoggedRequest& request : server.requestsTo(QStringLiteral("/messages"))) {
        if (request.method == "POST")
            posts.append(request);
    }
    return posts;
}

} // namespace

// A send whose answer never comes: the message shows once as "sending",
// is never sent again by itself, and ends as the server has it, or failed
// with a way to send it again when the server is known not to have it.
class TestConversationSends : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unansweredSendEndsAsTheServerHasIt_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("liveQueue");
        QTest::addColumn<bool>("arrives");
        // The server keeps it and answers too late: its own message event
        // names it, or, without a queue, the conversation read again shows it.
        QTest::newRow("late answer, the event names it") << "late" << true << true;
        QTest::newRow("late answer, the page shows it") << "late" << false << true;
        // The connection is cut before the server took it.
        QTest::newRow("cut before it arrived") << "cut" << true << false;
    }

    void unansweredSendEndsAsTheServerHasIt()
    {
        QFETCH(QString, fault);
        QFETCH(bool, liveQueue);
        QFETCH(bool, arrives);
        ConversationRig rig;
        rig.timings.sendCheckFirstMs = 50;
        rig.timings.sendCheckLongestMs = 200;
        rig.setReceiveTimeout(400ms);
        if (liveQueue)
            rig.connect(1);
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        const QString text = QStringLiteral("said once ") + QString::fromLatin1(QTest::currentDataTag());

        if (fault == QLatin1String("late"))
            rig.server().answerLateNext(QStringLiteral("/messages"), 1, 1500ms);
        else  // twice: Qt sends a request again once when a kept-alive connection closes
            rig.server().dropNext(QStringLiteral("/messages"), 2);
        // No refusal reaches the screen: the composer is not given the text back.
        QVERIFY(thrownMessage([&] { runTask(cubit->sendMessage(text)); }).isNull());
        QCOMPARE(shownCount(cubit->state(), text), 1);

        const QList<DevServer::LoggedRequest> posted = sends(rig.server());
        QVERIFY(!posted.isEmpty());
        QCOMPARE(posted.first().body.contains("queue_id="), liveQueue);
        QCOMPARE(posted.first().body.contains("local_id="), liveQueue);

        if (arrives) {
            QTRY_VERIFY_WITH_TIMEOUT(cubit->state().outbox.isEmpty(), 10000);
            QCOMPARE(shownCount(cubit->state(), text), 1);
            QCOMPARE(rig.storedTexts().count(text), 1);
            QCOMPARE(sends(rig.server()).size(), 1);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!cubit->state().outbox.isEmpty()
                                     && cubit->state().outbox.first().delivery == MessageEntity::Delivery::failed,
                                 10000);
        QCOMPARE(shownCount(cubit->state(), text), 1);
        QCOMPARE(rig.storedTexts().count(text), 0);
        // Sent again on request, it arrives once.
        cubit->sendAgain(cubit->state().outbox.first().localId);
        QTRY_VERIFY_WITH_TIMEOUT(cubit->state().outbox.isEmpty(), 10000);
        QTRY_COMPARE(rig.storedTexts().count(text), 1);
        QCOMPARE(shownCount(cubit->state(), text), 1);
    }

    // A refusal is an answer: the echo goes at once and the screen gets
    // the server's error (it gives the text back to the composer).
    void refusedSendLeavesNoEcho()
    {
        ConversationRig rig;
        rig.connect(1);
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        rig.server().failNext(QStringLiteral("/messages"), 1, 400);
        QVERIFY(!thrownMessage([&] { runTask(cubit->sendMessage(QStringLiteral("refused"))); }).isNull());
        QVERIFY(cubit->state().outbox.isEmpty());
        QCOMPARE(shownCount(cubit->state(), QStringLiteral("refused")), 0);
        QVERIFY(!cubit->state().isMessagePending);
    }
};

QTEST_MAIN(TestConversationSends)
#include "tst_conversation_sends.moc"
