#include "../../services/real_time/real_time_test_rig.h"
#include "core/token_storage/token_storage.h"
#include "messenger_test_env.h"
#include "stated_holder.h"
#include "support/task_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

namespace {

QCoro::Task<void> flagWhenDone(QCoro::Task<void> task, bool& done)
{
    co_await std::move(task);
    done = true;
}

const TopicEntity* topicNamed(const ChatEntity& chat, const QString& name)
{
    if (!chat.topics)
        return nullptr;
    for (const TopicEntity& topic : *chat.topics) {
        if (topic.topicName == name)
            return &topic;
    }
    return nullptr;
}

} // namespace

// A channel's topics and read-all, against the devserver; the user topics of
// the registration come from a real connection of the hub.
class TestMessengerTopics : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MessengerTestEnv> m_env;
    std::unique_ptr<RealTimeTestRig> m_rig;
    std::shared_ptr<MultiPollingService> m_hub;
    std::unique_ptr<MessengerCubit> m_cubit;

    MessengerServer& server() { return m_env->server(); }
    MessengerCubit& cubit() { return *m_cubit; }
    const ChatEntity& general() { return *cubit().chatOfChannel(server().generalId); }
    // Connects the hub to the server, whose registration then lists the user's topic policies.
    void connect()
    {
        m_rig = std::make_unique<RealTimeTestRig>();
        runTask(m_rig->tokenStorage->saveToken(server().url(), QString::fromLatin1(DevServerFixture::demoEmail),
                                               server().fixture.demoUser->apiKey));
        m_hub = m_rig->makeHub();
        runTask(m_hub->addConnection(1, server().url()));
        QVERIFY(m_hub->connection(1)->isActive());
        m_cubit = m_env->makeCubit(m_hub);
    }
    void loadMessages()
    {
        runTask(cubit().getInitialMessages());
        runTask(cubit().getUnreadMessages());
    }
    QList<DevServer::LoggedRequest> topicRequests()
    {
        return server().server().requestsTo(QStringLiteral("/users/me/") + QString::number(server().generalId)
                                            + QStringLiteral("/topics"));
    }
    // The message ids of each request that fetched messages by their ids, in
    // order, as "id,id".
    QStringList fetchesById()
    {
        QStringList found;
        for (const DevServer::LoggedRequest& request : server().server().requestsTo(QStringLiteral("/messages"))) {
            const QByteArray target = request.rawTarget;
            const qsizetype query = target.indexOf('?');
            const QUrlQuery items(QString::fromUtf8(query < 0 ? request.body : target.mid(query + 1)));
            const QJsonArray ids = QJsonDocument::fromJson(
                items.queryItemValue(QStringLiteral("message_ids"), QUrl::FullyDecoded).toUtf8()).array();
            QList<qint64> sorted;
            for (const QJsonValue& id : ids)
                sorted << id.toInteger();
            std::sort(sorted.begin(), sorted.end());
            QStringList texts;
            for (qint64 id : sorted)
                texts << QString::number(id);
            if (!texts.isEmpty())
                found << texts.join(QLatin1Char(','));
        }
        return found;
    }
    QList<QUrlQuery> readAllRequests()
    {
        QList<QUrlQuery> found;
        for (const DevServer::LoggedRequest& request : server().server().requestsTo(QStringLiteral("/messages/flags/narrow"))) {
            const QByteArray target = request.rawTarget;
            const qsizetype query = target.indexOf('?');
            found << QUrlQuery(QString::fromUtf8(query < 0 ? request.body : target.mid(query + 1)));
        }
        return found;
    }
    static QJsonArray narrowOf(const QUrlQuery& query)
    {
        return QJsonDocument::fromJson(query.queryItemValue(QStringLiteral("narrow"), QUrl::FullyDecoded).toUtf8()).array();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<MessengerTestEnv>(2);
        m_env->loadProfile();
        m_cubit = m_env->makeCubit();
    }
    void cleanup()
    {
        m_cubit.reset();
        m_hub.reset();
        m_rig.reset();
        m_env.reset();
    }

    // A topic whose last message is not loaded shows it, fetched by its id; unread
    // messages count in the topic of their subject, one of a subject the
    // server no longer lists is skipped; loadTopics emits twice.
    void topicsOfAChannel()
    {
        MessengerServer& s = server();
        const qint64 a = s.channelMessage(s.annId, s.generalId, QStringLiteral("alpha"), QStringLiteral("one"), 10);
        const qint64 gone = s.channelMessage(s.annId, s.generalId, QStringLiteral("gone"), QStringLiteral("two"), 20);
        s.markRead(a);
        loadMessages();
        s.chat().removeMessage(gone);
        const qint64 late = s.channelMessage(s.bobId, s.generalId, QStringLiteral("beta"), QStringLiteral("late"), 30);
        s.markRead(late);

        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        runTask(cubit().loadTopics(s.generalId));
        QCOMPARE(changes.count(), 3);  // selected, topics in the list, the refreshed selection

        const TopicEntity* alpha = topicNamed(general(), QStringLiteral("alpha"));
        const TopicEntity* beta = topicNamed(general(), QStringLiteral("beta"));
        QVERIFY(alpha && beta);
        QVERIFY(!topicNamed(general(), QStringLiteral("gone")));
        QCOMPARE(alpha->lastMessageSenderName, QStringLiteral("Ann Lee"));
        QCOMPARE(alpha->lastMessagePreview, QStringLiteral("<p>one</p>"));
        QCOMPARE(beta->lastMessageSenderName, QStringLiteral("Bob Stone"));
        QCOMPARE(beta->lastMessagePreview, QStringLiteral("<p>late</p>"));
        QVERIFY(alpha->unreadMessages.isEmpty());
        QVERIFY(beta->unreadMessages.isEmpty());
        QCOMPARE(cubit().state().selectedChat->chatId, general().chatId);
        QVERIFY(cubit().state().selectedChat->topics);
    }

    // A channel's topics load again after each move in it. A topic whose
    // newest message the row already shows keeps its preview without asking
    // for that message again, unless its content was edited since or events
    // may have been missed (an outage): then it is fetched as at first.
    void laterLoadsKeepWhatTheRowsShow()
    {
        MessengerServer& s = server();
        s.channelMessage(s.annId, s.generalId, QStringLiteral("alpha"), QStringLiteral("one"), 10);
        m_hub = bareHub();
        m_cubit = m_env->makeCubit(m_hub);
        loadMessages();
        // Newest messages the list has not loaded: the rows fetch them.
        const qint64 beta = s.channelMessage(s.bobId, s.generalId, QStringLiteral("beta"), QStringLiteral("late"), 30);
        const qint64 gamma = s.channelMessage(s.annId, s.generalId, QStringLiteral("gamma"), QStringLiteral("later"), 40);
        const QString both = QStringLiteral("%1,%2").arg(beta).arg(gamma);
        const auto previews = [&] {
            QStringList texts;
            for (const QString& name : {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}) {
                const TopicEntity* topic = topicNamed(general(), name);
                texts << (topic ? topic->lastMessageSenderName + QLatin1Char(':') + topic->lastMessagePreview : QString());
            }
            return texts.join(QLatin1Char('|'));
        };
        const QString shown = QStringLiteral("Ann Lee:<p>one</p>|Bob Stone:<p>late</p>|Ann Lee:<p>later</p>");

        runTask(cubit().getChannelTopics(s.generalId));
        QCOMPARE(fetchesById(), QStringList{both});
        QCOMPARE(previews(), shown);
        runTask(cubit().getChannelTopics(s.generalId));
        QCOMPARE(fetchesById(), QStringList{both});
        QCOMPARE(previews(), shown);

        // The edit event leaves the topic row as it is; the next load shows
        // the message as the server has it.
        auto edit = std::make_shared<UpdateMessageEventEntity>();
        edit->organizationId = 1;
        edit->messageId = beta;
        edit->messageIds = {beta};
        edit->streamId = s.generalId;
        edit->hasContent = true;
        edit->content = edit->renderedContent = QStringLiteral("<p>edited</p>");
        Q_EMIT m_hub->updateMessageEvent(edit);
        s.server().clearRequestLog();
        runTask(cubit().getChannelTopics(s.generalId));
        QCOMPARE(fetchesById(), QStringList{QString::number(beta)});
        QCOMPARE(previews(), shown);

        // After an outage (its catch-up failing here, so the two stay
        // unloaded) both are read again.
        s.server().failNext(QStringLiteral("/messages"), 1, 500);
        runTask(cubit().getMessagesAfterLoseConnection(true));
        s.server().clearRequestLog();
        runTask(cubit().getChannelTopics(s.generalId));
        QCOMPARE(fetchesById(), QStringList{both});
        QCOMPARE(previews(), shown);
    }

    // A move reads again the topics of a channel that shows them; one whose
    // topics were never loaded shows none, and loads them when unfolded.
    void aMoveReloadsOnlyLoadedTopics()
    {
        MessengerServer& s = server();
        const qint64 inGeneral = s.channelMessage(s.annId, s.generalId, QStringLiteral("alpha"), QStringLiteral("one"), 10);
        const qint64 inRandom = s.channelMessage(s.annId, s.randomId, QStringLiteral("alpha"), QStringLiteral("two"), 11);
        m_hub = bareHub();
        m_cubit = m_env->makeCubit(m_hub);
        loadMessages();
        runTask(cubit().getChannelTopics(s.generalId));
        QVERIFY(general().topics);
        QVERIFY(!cubit().chatOfChannel(s.randomId)->topics);
        s.server().clearRequestLog();
        const auto move = [&](qint64 messageId, qint64 channelId) {
            auto event = std::make_shared<UpdateMessageEventEntity>();
            event->organizationId = 1;
            event->messageId = messageId;
            event->messageIds = {messageId};
            event->streamId = channelId;
            event->propagateMode = QStringLiteral("change_one");
            event->origSubject = QStringLiteral("alpha");
            event->subject = QStringLiteral("beta");
            Q_EMIT m_hub->updateMessageEvent(event);
        };
        const auto topicLoads = [&](qint64 channelId) {
            return s.server().requestsTo(QStringLiteral("/users/me/%1/topics").arg(channelId)).size();
        };
        move(inRandom, s.randomId);
        move(inGeneral, s.generalId);
        QTRY_COMPARE(topicLoads(s.generalId), 1);
        QCOMPARE(topicLoads(s.randomId), 0);
        QVERIFY(!cubit().chatOfChannel(s.randomId)->topics);
    }

    void unreadPerSubject()
    {
        MessengerServer& s = server();
        const qint64 one = s.channelMessage(s.annId, s.generalId, QStringLiteral("alpha"), QStringLiteral("1"), 10);
        const qint64 two = s.channelMessage(s.annId, s.generalId, QStringLiteral("alpha"), QStringLiteral("2"), 11);
        const qint64 other = s.channelMessage(s.annId, s.randomId, QStringLiteral("alpha"), QStringLiteral("3"), 12);
        loadMessages();
        runTask(cubit().getChannelTopics(s.generalId));
        QCOMPARE(topicNamed(general(), QStringLiteral("alpha"))->unreadMessages, (OrderedIdSet{two, one}));
        QVERIFY(!topicNamed(general(), QStringLiteral("alpha"))->unreadMessages.contains(other));
    }

    void visibility_data()
    {
        // Policies as on the wire: 0 none, 1 muted, 2 unmuted; no event is -1.
        QTest::addColumn<int>("registered");  // the server's policy before the queue registers
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("elsewhere");  // another organization is shown when the event comes
        QTest::newRow("muted in the registration") << 1 << -1 << 1 << false;
        QTest::newRow("not listed") << 0 << -1 << 0 << false;
        QTest::newRow("changed by an event") << 1 << 2 << 2 << false;
        QTest::newRow("changed while another organization is shown") << 1 << 2 << 2 << true;
    }
    // The registration's policies, overlaid with later events: an event's
    // policy survives the next topic load.
    void visibility()
    {
        QFETCH(int, registered);
        QFETCH(int, event);
        QFETCH(int, shown);
        QFETCH(bool, elsewhere);
        MessengerServer& s = server();
        s.channelMessage(s.annId, s.generalId, QStringLiteral("alpha"), QStringLiteral("1"), 10);
        s.chat().channelState.setVisibilityPolicy(s.demoId, s.generalId, QStringLiteral("alpha"), registered);
        connect();
        loadMessages();
        runTask(cubit().getChannelTopics(s.generalId));
        if (event >= 0) {
            auto topicEvent = std::make_shared<UserTopicEventEntity>();
            topicEvent->organizationId = 1;
            topicEvent->streamId = s.generalId;
            topicEvent->topicName = QStringLiteral("alpha");
            topicEvent->visibilityPolicy = TopicVisibilityPolicy(event);
            if (elsewhere)
                m_env->select(1);
            Q_EMIT m_hub->userTopicEvent(topicEvent);
            if (elsewhere)
                m_env->select(0);
            else
                QCOMPARE(topicNamed(general(), QStringLiteral("alpha"))->visibilityPolicy, TopicVisibilityPolicy(event));
        }
        runTask(cubit().getChannelTopics(s.generalId));
        QCOMPARE(topicNamed(general(), QStringLiteral("alpha"))->visibilityPolicy, TopicVisibilityPolicy(shown));
    }

    // A second load of a channel while one runs sends no second request and
    // ends with the first.
    void oneRequestPerChannel()
    {
        MessengerServer& s = server();
        s.channelMessage(s.annId, s.generalId, QStringLiteral("alpha"), QStringLiteral("1"), 10);
        loadMessages();
        s.server().holds().holdNext(QStringLiteral("/users/me/") + QString::number(s.generalId) + QStringLiteral("/topics"));
        bool first = false;
        bool second = false;
        auto a = flagWhenDone(cubit().getChannelTopics(s.generalId), first);
        QTRY_COMPARE(s.server().holds().heldCount(), 1);
        auto b = flagWhenDone(cubit().getChannelTopics(s.generalId), second);
        QVERIFY(cubit().isLoadingTopics(s.generalId));
        s.server().holds().releaseAll();
        QTRY_VERIFY(first && second);
        QCOMPARE(topicRequests().size(), 1);
        QVERIFY(!cubit().isLoadingTopics(s.generalId));
        QVERIFY(topicNamed(general(), QStringLiteral("alpha")));
        // Free again afterwards.
        runTask(cubit().getChannelTopics(s.generalId));
        QCOMPARE(topicRequests().size(), 2);
    }

    // A channel without a chat row: nothing is emitted.
    void noChatForTheChannel()
    {
        MessengerServer& s = server();
        s.channelMessage(s.annId, s.generalId, QStringLiteral("alpha"), QStringLiteral("1"), 10);
        loadMessages();
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        runTask(cubit().getChannelTopics(s.randomId));
        runTask(cubit().loadTopics(s.randomId));
        QCOMPARE(changes.count(), 0);
    }

    void readAllNarrows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("direct chat") << QStringLiteral("direct");
        QTest::newRow("group") << QStringLiteral("group");
        QTest::newRow("channel") << QStringLiteral("channel");
        QTest::newRow("topic") << QStringLiteral("topic");
    }
    // The narrow is "is" unread, then "dm" or "channel", then "topic"; the
    // chat's (or topic's) unread ids leave the list and the folders.
    void readAllNarrows()
    {
        QFETCH(QString, kind);
        MessengerServer& s = server();
        s.extension().addFolder(s.demoId, QStringLiteral("All"), 1, QStringLiteral("all"));
        qint64 message = 0;
        if (kind == QLatin1String("direct"))
            message = s.directMessage(s.annId, {s.demoId}, QStringLiteral("d"), 10);
        else if (kind == QLatin1String("group"))
            message = s.directMessage(s.annId, {s.demoId, s.bobId}, QStringLiteral("g"), 10);
        else
            message = s.channelMessage(s.annId, s.generalId, QStringLiteral("alpha"), QStringLiteral("c"), 10);
        const qint64 otherTopic = s.channelMessage(s.annId, s.generalId, QStringLiteral("beta"), QStringLiteral("b"), 11);
        const qint64 chatId = s.recipientOf(message);
        runTask(cubit().loadFolders());
        loadMessages();
        if (kind == QLatin1String("topic"))
            runTask(cubit().getChannelTopics(s.generalId));
        s.server().clearRequestLog();

        runTask(cubit().readAllMessages(chatId, kind == QLatin1String("topic") ? std::optional<QString>(QStringLiteral("alpha"))
                                                                               : std::nullopt));

        const QList<QUrlQuery> sent = readAllRequests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().queryItemValue(QStringLiteral("anchor")), QStringLiteral("oldest"));
        const QJsonArray narrow = narrowOf(sent.first());
        QStringList operators;
        for (const QJsonValue& term : narrow)
            operators << term.toObject().value(QStringLiteral("operator")).toString();
        QCOMPARE(narrow.first().toObject().value(QStringLiteral("operand")).toString(), QStringLiteral("unread"));
        if (kind == QLatin1String("direct") || kind == QLatin1String("group")) {
            QCOMPARE(operators, (QStringList{QStringLiteral("is"), QStringLiteral("dm")}));
            QCOMPARE(narrow[1].toObject().value(QStringLiteral("operand")).toArray().size(),
                     kind == QLatin1String("direct") ? 2 : 3);
        } else if (kind == QLatin1String("channel")) {
            QCOMPARE(operators, (QStringList{QStringLiteral("is"), QStringLiteral("channel")}));
        } else {
            QCOMPARE(operators, (QStringList{QStringLiteral("is"), QStringLiteral("channel"), QStringLiteral("topic")}));
        }

        const MessengerState& state = cubit().state();
        const auto row = std::find_if(state.chats.cbegin(), state.chats.cend(),
                                      [&](const ChatEntity& chat) { return chat.chatId == chatId; });
        QVERIFY(row != state.chats.cend());
        const ChatEntity& chat = *row;
        QVERIFY(!chat.unreadMessages.contains(message));
        QVERIFY(!state.folders.first().unreadMessages.contains(message));
        for (const MessagePtr& unread : state.unreadMessages)
            QVERIFY(unread->id != message);
        // Read-all of one topic leaves the channel's other topic unread.
        if (kind == QLatin1String("topic")) {
            QVERIFY(chat.unreadMessages.contains(otherTopic));
            QVERIFY(state.folders.first().unreadMessages.contains(otherTopic));
            QVERIFY(topicNamed(chat, QStringLiteral("alpha"))->unreadMessages.isEmpty());
        } else if (kind == QLatin1String("channel")) {
            QVERIFY(chat.unreadMessages.isEmpty());
        }
    }

    // Windows are anchored on the previous reply's last processed id until
    // the newest message is reached.
    void readAllPages()
    {
        MessengerServer& s = server();
        for (int i = 0; i < 2300; ++i)
            s.channelMessage(s.annId, s.generalId, QStringLiteral("bulk"), QStringLiteral("m"), 10 + i);
        runTask(cubit().getInitialMessages());
        s.server().clearRequestLog();
        runTask(cubit().readAllMessages(general().chatId));
        const QList<QUrlQuery> sent = readAllRequests();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].queryItemValue(QStringLiteral("anchor")), QStringLiteral("oldest"));
        const qint64 second = sent[1].queryItemValue(QStringLiteral("anchor")).toLongLong();
        const qint64 third = sent[2].queryItemValue(QStringLiteral("anchor")).toLongLong();
        QVERIFY(second > 0 && third > second);
        for (const QUrlQuery& query : sent) {
            QCOMPARE(query.queryItemValue(QStringLiteral("include_anchor")), QStringLiteral("false"));
            QCOMPARE(query.queryItemValue(QStringLiteral("num_before")), QStringLiteral("0"));
            QCOMPARE(query.queryItemValue(QStringLiteral("num_after")), QStringLiteral("1000"));
            QCOMPARE(query.queryItemValue(QStringLiteral("op")), QStringLiteral("add"));
            QCOMPARE(query.queryItemValue(QStringLiteral("flag")), QStringLiteral("read"));
        }
        QVERIFY(general().unreadMessages.isEmpty());
    }

    void readAllEnds_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("requests");
        QTest::newRow("null ids") << QStringLiteral("null") << 1;
        QTest::newRow("stalled id") << QStringLiteral("stalled") << 2;
        QTest::newRow("failing first request") << QStringLiteral("failure") << 1;
    }
    // Null processed ids, a last processed id that does not advance and a
    // failure end the windows. The counts clear when the server took the
    // mark; after a failure they stay (the server still holds the messages
    // unread) and the snack bar says it.
    void readAllEnds()
    {
        QFETCH(QString, reply);
        QFETCH(int, requests);
        MessengerServer& s = server();
        const qint64 message = s.channelMessage(s.annId, s.generalId, QStringLiteral("alpha"), QStringLiteral("c"), 10);
        loadMessages();
        QVERIFY(general().unreadMessages.contains(message));
        const QString path = QStringLiteral("/messages/flags/narrow");
        if (reply == QLatin1String("null")) {
            s.markRead(message);
        } else if (reply == QLatin1String("failure")) {
            s.server().failNext(path, 1, 500);
        } else {
            const QJsonObject window{{QStringLiteral("result"), QStringLiteral("success")},
                                     {QStringLiteral("msg"), QString()},
                                     {QStringLiteral("processed_count"), 1},
                                     {QStringLiteral("updated_count"), 1},
                                     {QStringLiteral("first_processed_id"), message},
                                     {QStringLiteral("last_processed_id"), message},
                                     {QStringLiteral("found_oldest"), true},
                                     {QStringLiteral("found_newest"), false},
                                     {QStringLiteral("ignored_because_not_subscribed_channels"), QJsonArray()}};
            s.server().failNext(path, 5, 200, window);
        }
        s.server().clearRequestLog();
        QSignalSpy told(&cubit(), &MessengerCubit::failureShown);
        runTask(cubit().readAllMessages(general().chatId));
        QCOMPARE(readAllRequests().size(), requests);
        const bool failed = reply == QLatin1String("failure");
        QCOMPARE(general().unreadMessages.contains(message), failed);
        QCOMPARE(cubit().state().unreadMessages.isEmpty(), !failed);
        QCOMPARE(told.size(), failed ? 1 : 0);
        if (failed)
            QCOMPARE(told.first().first().toString(), QStringLiteral("Could not mark the messages as read"));
    }
};

QTEST_GUILESS_MAIN(TestMessengerTopics)
#include "tst_messenger_topics.moc"
