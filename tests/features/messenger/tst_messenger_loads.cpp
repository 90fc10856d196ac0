#include "../../services/real_time/real_time_test_rig.h"
#include "core/token_storage/token_storage.h"
#include "devserver/endpoints/extension_store.h"
#include "messenger_test_env.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

namespace {

QList<qint64> messageIds(const QList<MessagePtr>& messages)
{
    QList<qint64> ids;
    for (const MessagePtr& message : messages)
        ids << message->id;
    return ids;
}

const ChatEntity* chatWithId(const MessengerState& state, qint64 chatId)
{
    for (const ChatEntity& chat : state.chats) {
        if (chat.chatId == chatId)
            return &chat;
    }
    return nullptr;
}

// The query of a logged request, percent-decoded.
QString decodedQuery(const QString& request)
{
    const qsizetype question = request.indexOf(QLatin1Char('?'));
    return question < 0 ? QString() : QUrl::fromPercentEncoding(request.mid(question + 1).toUtf8());
}

const QString tail = QStringLiteral("&apply_markdown=true&client_gravatar=false&include_anchor=%1&message_ids=null");

} // namespace

class TestMessengerLoads : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MessengerTestEnv> m_env;
    std::unique_ptr<MessengerCubit> m_cubit;

    MessengerServer& server() { return m_env->server(); }
    MessengerCubit& cubit() { return *m_cubit; }
    QStringList messageRequests() { return server().requests(QStringLiteral("/api/v1/messages")); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<MessengerTestEnv>();
        m_env->loadProfile();
        m_cubit = m_env->makeCubit();
        QVERIFY(cubit().state().selfUser.has_value());
    }
    void cleanup()
    {
        m_cubit.reset();
        m_env.reset();
    }

    // The newest 1000 messages with the anchor, rendered, no gravatar; rows
    // built and ordered newest first; the subscriptions stored.
    void firstPage()
    {
        MessengerServer& s = server();
        const qint64 old = s.channelMessage(s.annId, s.generalId, QStringLiteral("news"), QStringLiteral("hello"), 1000);
        const qint64 direct = s.directMessage(s.bobId, {s.demoId}, QStringLiteral("hi"), 2000);
        const qint64 newest = s.channelMessage(s.bobId, s.randomId, QStringLiteral("misc"), QStringLiteral("late"), 3000);
        s.markRead(old);
        server().server().clearRequestLog();

        runTask(cubit().getInitialMessages());

        QCOMPARE(messageRequests().size(), 1);
        QCOMPARE(decodedQuery(messageRequests().first()),
                 QStringLiteral("anchor=newest&narrow=null&num_before=1000&num_after=0") + tail.arg(QLatin1String("true")));
        const MessengerState& state = cubit().state();
        QCOMPARE(messageIds(state.messages), (QList<qint64>{old, direct, newest}));
        QCOMPARE(messageIds(state.unreadMessages), (QList<qint64>{newest, direct}));
        QCOMPARE(chatIds(state.chats), (QList<qint64>{s.recipientOf(newest), s.recipientOf(direct), s.recipientOf(old)}));
        QVERIFY(state.foundOldestMessage);
        QCOMPARE(state.subscribedChannels.size(), 2);
        const ChatEntity* random = chatWithId(state, s.recipientOf(newest));
        QCOMPARE(random->colorString, std::optional<QString>(QStringLiteral("#e79ab5")));
        QVERIFY(random->isMuted);
        QCOMPARE(chatWithId(state, s.recipientOf(direct))->displayTitle, QStringLiteral("Bob Stone"));
    }

    // Right after a start the own user may not be loaded yet. A direct
    // chat whose older message is one's own never shows oneself: the rows
    // are built once the own user is known, named by the partner.
    // The screen's first load takes over the one prepared for this state
    // (the splash's), and asks again when the state moved on since or when
    // the prepared page failed (a key refused before signing in again).
    void firstLoadTakesOverThePreparedOne_data()
    {
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<bool>("resetSince");
        QTest::addColumn<bool>("preparedFails");
        QTest::addColumn<int>("firstPages");
        QTest::newRow("nothing prepared") << false << false << false << 1;
        QTest::newRow("prepared") << true << false << false << 1;
        QTest::newRow("prepared, state reset since") << true << true << false << 2;
        QTest::newRow("prepared, its page failed") << true << false << true << 2;
    }
    void firstLoadTakesOverThePreparedOne()
    {
        QFETCH(bool, prepared);
        QFETCH(bool, resetSince);
        QFETCH(bool, preparedFails);
        QFETCH(int, firstPages);
        MessengerServer& s = server();
        const qint64 message = s.channelMessage(s.annId, s.generalId, QStringLiteral("news"), QStringLiteral("hello"), 1000);
        server().server().clearRequestLog();
        if (preparedFails)
            s.server().failNext(QStringLiteral("/messages"), 1, 401);
        if (prepared)
            cubit().prepareFirstLoad();
        // Prepared for the selected organization, which the screen now loads.
        QCOMPARE(cubit().chatListOrganizationId().has_value(), prepared);
        if (resetSince)
            cubit().resetState();
        runTask(cubit().firstLoad());
        QCOMPARE(messageRequests().size(), firstPages);
        QCOMPARE(messageIds(cubit().state().messages), QList<qint64>{message});
        QVERIFY(!cubit().state().chats.isEmpty());
    }

    void directChatNeverShowsTheOwnUserBeforeItIsKnown()
    {
        m_cubit.reset();
        m_env.reset();
        m_env = std::make_unique<MessengerTestEnv>();  // no own user loaded
        MessengerServer& s = server();
        s.directMessage(s.demoId, {s.annId}, QStringLiteral("mine, older"), 1000);
        const qint64 newest = s.directMessage(s.annId, {s.demoId}, QStringLiteral("Ann's, newer"), 2000);
        const qint64 chatId = s.recipientOf(newest);
        m_cubit = m_env->makeCubit();
        QVERIFY(!cubit().state().selfUser);
        QStringList shown;
        connect(&cubit(), &CubitBase::stateChanged, this, [&] {
            if (const ChatEntity* chat = chatWithId(cubit().state(), chatId))
                shown << chat->displayTitle + QLatin1Char('|') + chat->avatarUrl.value_or(QString());
        });

        runTask(cubit().getInitialMessages());
        m_env->loadProfile();  // the start-up's own load of the user, ending later

        QVERIFY(cubit().state().selfUser);
        const QString annAvatar = cubit().state().messages.last()->avatarUrl.value_or(QString());
        QVERIFY(annAvatar != cubit().state().messages.first()->avatarUrl.value_or(QString()));
        QVERIFY(!shown.isEmpty());
        for (const QString& row : std::as_const(shown))
            QCOMPARE(row, QStringLiteral("Ann Lee|") + annAvatar);
    }

    // An empty first page emits nothing and stores nothing.
    void emptyFirstPage()
    {
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        runTask(cubit().getInitialMessages());
        QCOMPARE(changes.count(), 0);
        QVERIFY(cubit().state().subscribedChannels.isEmpty());
        QCOMPARE(messageRequests().size(), 1);
    }

    // Five older pages of 5000, each anchored on the oldest loaded message
    // and without it; then the chain ends without another request. A new
    // first page starts the count again.
    void fiveOlderPages()
    {
        MessengerServer& s = server();
        const qint64 first = s.channelMessage(s.annId, s.generalId, QStringLiteral("t"), QStringLiteral("m"), 1000);
        for (int i = 1; i < 1000 + 5 * 5000 + 1; ++i)
            s.channelMessage(s.annId, s.generalId, QStringLiteral("t"), QStringLiteral("m"), 1000 + i);
        runTask(cubit().getInitialMessages());
        QVERIFY(!cubit().state().foundOldestMessage);
        server().server().clearRequestLog();

        runTask(cubit().lazyLoadAllMessages(), 120000);

        const QStringList requests = messageRequests();
        QCOMPARE(requests.size(), 5);
        qint64 anchor = first + 5 * 5000 + 1;
        for (const QString& request : requests) {
            QCOMPARE(decodedQuery(request),
                     QStringLiteral("anchor=%1&narrow=null&num_before=5000&num_after=0").arg(anchor)
                         + tail.arg(QLatin1String("false")));
            anchor -= 5000;
        }
        QVERIFY(cubit().state().foundOldestMessage);
        QCOMPARE(cubit().state().messages.size(), 26000);
        QCOMPARE(cubit().state().chats.size(), 1);
        QCOMPARE(cubit().state().chats.first().unreadMessages.size(), 26000);

        runTask(cubit().getInitialMessages());
        QVERIFY(!cubit().state().foundOldestMessage);
        server().server().clearRequestLog();
        s.server().failNext(QStringLiteral("/messages"), 1, 500);
        runTask(cubit().lazyLoadAllMessages());
        QCOMPARE(messageRequests().size(), 1);  // the counter started again: a request was made
    }

    void olderPageEnds_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("failing page") << true;
        QTest::newRow("empty page") << false;
    }
    // A failing or empty older page ends the chain with foundOldestMessage.
    void olderPageEnds()
    {
        QFETCH(bool, fails);
        MessengerServer& s = server();
        const qint64 oldest = s.channelMessage(s.annId, s.generalId, QStringLiteral("t"), QStringLiteral("m"), 10);
        for (int i = 0; i < 1000; ++i)
            s.channelMessage(s.annId, s.generalId, QStringLiteral("t"), QStringLiteral("m"), 100 + i);
        runTask(cubit().getInitialMessages());
        QVERIFY(!cubit().state().foundOldestMessage);
        if (fails)
            s.server().failNext(QStringLiteral("/messages"), 1, 500);
        else
            s.chat().removeMessage(oldest);
        const qsizetype loaded = cubit().state().messages.size();

        runTask(cubit().lazyLoadAllMessages());

        QVERIFY(cubit().state().foundOldestMessage);
        QCOMPARE(cubit().state().messages.size(), loaded);
    }

    // The unread answer is the truth for what was unread when it was asked:
    // a reply with messages lists each once, one read elsewhere leaves every
    // list, and an empty reply empties them all, the folders' too.
    void unreadLoad()
    {
        MessengerServer& s = server();
        const qint64 unread = s.channelMessage(s.annId, s.generalId, QStringLiteral("t"), QStringLiteral("m"), 10);
        const qint64 direct = s.directMessage(s.annId, {s.demoId}, QStringLiteral("d"), 20);
        devserver::ExtensionStore::Folder& folder =
            s.extension().addFolder(s.demoId, QStringLiteral("All"), 1, QStringLiteral("all"));
        folder.unreadMessages = {unread};
        runTask(cubit().loadFolders());
        runTask(cubit().getInitialMessages());
        server().server().clearRequestLog();

        runTask(cubit().getUnreadMessages());
        QCOMPARE(decodedQuery(messageRequests().first()),
                 QStringLiteral("anchor=newest&narrow=[{\"operator\":\"is\",\"operand\":\"unread\"}]&num_before=5000&num_after=0")
                     + tail.arg(QLatin1String("true")));
        QCOMPARE(messageIds(cubit().state().unreadMessages), (QList<qint64>{direct, unread}));
        QCOMPARE(chatWithId(cubit().state(), s.recipientOf(unread))->unreadMessages, OrderedIdSet{unread});

        // Read elsewhere with no event heard: the next answer drops it from
        // its chat, its topic and the unread list, so no later build brings
        // its badge back.
        const qint64 later = s.channelMessage(s.annId, s.generalId, QStringLiteral("t"), QStringLiteral("n"), 30);
        runTask(cubit().getUnreadMessages());
        s.markRead(unread);
        runTask(cubit().getUnreadMessages());
        const ChatEntity* channel = chatWithId(cubit().state(), s.recipientOf(unread));
        QCOMPARE(channel->unreadMessages, OrderedIdSet{later});
        for (const TopicEntity& topic : channel->topics.value_or(QList<TopicEntity>()))
            QVERIFY(!topic.unreadMessages.contains(unread));
        QCOMPARE(messageIds(cubit().state().unreadMessages), (QList<qint64>{direct, later}));
        runTask(cubit().getUnreadMessages());
        QCOMPARE(chatWithId(cubit().state(), s.recipientOf(unread))->unreadMessages, OrderedIdSet{later});

        s.markRead(later);
        s.markRead(direct);
        runTask(cubit().getUnreadMessages());
        for (const ChatEntity& chat : cubit().state().chats)
            QVERIFY(chat.unreadMessages.isEmpty());
        QVERIFY(cubit().state().folders.first().unreadMessages.isEmpty());
        QVERIFY(cubit().state().unreadMessages.isEmpty());
    }

    // The catch-up does nothing while the connection is active; forced, it
    // loads what came after the newest loaded message, each message once
    // even when two catch-ups overlap.
    void catchUp()
    {
        MessengerServer& s = server();
        const qint64 before =
            s.channelMessage(s.annId, s.generalId, QStringLiteral("t"), QStringLiteral("before"), 10);
        RealTimeTestRig rig;
        runTask(rig.tokenStorage->saveToken(s.url(), QString::fromLatin1(DevServerFixture::demoEmail),
                                            s.fixture.demoUser->apiKey));
        std::shared_ptr<MultiPollingService> hub = rig.makeHub();
        runTask(hub->addConnection(1, s.url()));
        QVERIFY(hub->connection(1)->isActive());
        m_cubit = m_env->makeCubit(hub);
        runTask(cubit().getInitialMessages());
        const qint64 late = s.channelMessage(s.bobId, s.randomId, QStringLiteral("t"), QStringLiteral("after"), 20);
        server().server().clearRequestLog();

        runTask(cubit().getMessagesAfterLoseConnection());
        QVERIFY(messageRequests().isEmpty());

        s.server().holds().holdNext(QStringLiteral("/messages"), 2);
        bool firstDone = false;
        bool secondDone = false;
        auto first = [](MessengerCubit& c, bool& done) -> QCoro::Task<void> {
            co_await c.getMessagesAfterLoseConnection(true);
            done = true;
        }(cubit(), firstDone);
        auto second = [](MessengerCubit& c, bool& done) -> QCoro::Task<void> {
            co_await c.getMessagesAfterLoseConnection(true);
            done = true;
        }(cubit(), secondDone);
        QTRY_COMPARE(s.server().holds().heldCount(), 2);
        s.server().holds().releaseAll();
        QTRY_VERIFY(firstDone && secondDone);

        QCOMPARE(decodedQuery(messageRequests().first()),
                 QStringLiteral("anchor=%1&narrow=null&num_before=0&num_after=5000").arg(before)
                     + tail.arg(QLatin1String("false")));
        const QList<qint64> ids = messageIds(cubit().state().messages);
        QCOMPARE(ids.count(late), 1);
        QVERIFY(chatWithId(cubit().state(), s.recipientOf(late)));
        runTask(hub->closeConnection(1));
    }

    // With nothing loaded (the first page failed, say at a start without a
    // network), a catch-up has no message to go on from: it asks the first
    // page again, newest first, with the subscriptions, instead of the
    // organization's oldest messages.
    void catchUpAfterAFailedFirstPage()
    {
        MessengerServer& s = server();
        const qint64 newest = s.channelMessage(s.annId, s.generalId, QStringLiteral("t"), QStringLiteral("m"), 10);
        s.server().failNext(QStringLiteral("/messages"), 1, 500);
        runTask(cubit().getInitialMessages());
        QVERIFY(cubit().state().messages.isEmpty());
        server().server().clearRequestLog();

        runTask(cubit().getMessagesAfterLoseConnection(true));
        QVERIFY(!messageRequests().isEmpty());
        QVERIFY2(decodedQuery(messageRequests().first()).startsWith(QStringLiteral("anchor=newest&")),
                 qPrintable(decodedQuery(messageRequests().first())));
        QCOMPARE(messageIds(cubit().state().messages), QList<qint64>{newest});
        QVERIFY(chatWithId(cubit().state(), s.recipientOf(newest)));
        QVERIFY(!cubit().state().subscribedChannels.isEmpty());
    }

    // A channel with a row is left alone; another gets its newest message's row.
    void addChannelById()
    {
        MessengerServer& s = server();
        s.channelMessage(s.annId, s.generalId, QStringLiteral("t"), QStringLiteral("m"), 10);
        runTask(cubit().getInitialMessages());
        server().server().clearRequestLog();

        runTask(cubit().addChannelById(s.generalId));
        QVERIFY(messageRequests().isEmpty());

        const qint64 fresh = s.chat().addChannel(QStringLiteral("fresh")).id;
        const qint64 freshMessage = s.channelMessage(s.annId, fresh, QStringLiteral("t"), QStringLiteral("x"), 40);
        runTask(cubit().addChannelById(fresh));
        QCOMPARE(decodedQuery(messageRequests().last()),
                 QStringLiteral("anchor=newest&narrow=[{\"operator\":\"channel\",\"operand\":%1}]&num_before=1&num_after=0")
                         .arg(fresh)
                     + tail.arg(QLatin1String("true")));
        QCOMPARE(cubit().state().chats.first().chatId, s.recipientOf(freshMessage));
        QCOMPARE(cubit().state().chats.first().colorString, std::optional<QString>(QStringLiteral("#CCCCCC")));
    }
};

QTEST_GUILESS_MAIN(TestMessengerLoads)
#include "tst_messenger_loads.moc"
