/*
 * Checks how a request to open a channel or a chat is turned into navigation: a push or replace on
 * the router for narrow layouts, a call on the messenger for wide ones. A real router is used with
 * a fake messenger that notes its calls, and the opener is handed a callback that may also yield
 * no messenger. Everything that happened after setup is gathered as short text lines, so one
 * comparison shows both the action taken and that nothing else was done. The table rows cover
 * layout, topic and the replace flag.
 */
#include "navigation/holders/messenger_chats.h"
#include "features/messages/conversation_opener.h"
#include "navigation/app_router.h"
#include "core/logger/app_logger.h"

#include <QtTest>

namespace {

// The messenger's chat list and a record of what the opener asked of it.
class FakeMessenger : public MessengerChats {
public:
    QList<ChatEntity> chatList;
    QStringList calls;

    QList<ChatEntity> chats() const override { return chatList; }
    void selectChat(const ChatEntity& chat, const std::optional<QString>& topic) override
    {
        // The quotes keep three cases apart in the record: no topic gives none, an empty topic
        // gives \"\", and a topic t gives \"t\".
        calls << QStringLiteral("selectChat %1 %2").arg(chat.chatId).arg(topic ? QLatin1Char('"') + *topic + QLatin1Char('"')
                                                                             : QStringLiteral("none"));
    }
    void createEmptyChat(const OrderedIdSet& userIds) override
    {
        // The ids are joined in the set's own iteration order, so the record also shows whether
        // the order given by the caller survived.
        QStringList ids;
        for (qint64 id : userIds)
            ids << QString::number(id);
        calls << QStringLiteral("createEmptyChat ") + ids.join(QLatin1Char(','));
    }
};

ChatEntity channelChat(qint64 chatId, qint64 channelId)
{
    ChatEntity chat;
    chat.chatId = chatId;
    chat.channelId = channelId;
    return chat;
}

std::optional<QString> topicFrom(const QString& text)
{
    return text == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(text);
}

} // namespace

class TestConversationOpener : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppRouter> m_router;
    FakeMessenger m_messenger;
    // Read by the opener's callback on each call, so a test can take the messenger away after
    // init() has built the opener.
    bool m_hasMessenger = true;
    std::unique_ptr<ConversationOpener> m_opener;
    QStringList m_routerOps;

    // What happened after the start: "push <location>" or "replace <location>"
    // for the router, the messenger's calls, or nothing.
    QStringList outcome() const
    {
        // Router lines come first and messenger lines after them, whatever their real order in
        // time. Order is kept only within each group.
        QStringList result = m_routerOps;
        result << m_messenger.calls;
        return result;
    }

private Q_SLOTS:
    void init()
    {
        // Built anew for each test, so neither the route stack nor the listeners of an earlier
        // test remain.
        m_router = std::make_unique<AppRouter>(std::make_shared<AppLogger>());
        // Authorization is always granted, so that the routes under test are not turned away.
        m_router->setAuthorizedCheck([] { return true; });
        m_messenger = FakeMessenger{};
        // Two chats of channel 5: the first one counts.
        m_messenger.chatList = {channelChat(9, 4), channelChat(10, 5), channelChat(11, 5)};
        m_hasMessenger = true;
        // The cast gives both branches of the conditional a common pointer type. The callback
        // returns the address of a member that init() overwrites in place, so it stays valid
        // across tests.
        m_opener = std::make_unique<ConversationOpener>(
            *m_router, [this] { return m_hasMessenger ? static_cast<MessengerChats*>(&m_messenger) : nullptr; });
        // A conversation is open on top of the shell, so a replacement has
        // something to replace.
        m_router->go(QStringLiteral("/messenger"));
        m_router->push(QStringLiteral("/group-chat/1/1"));
        // Recording starts only here, after the two setup navigations, so outcome() is empty until
        // the test itself acts. The stack holds two entries at this point.
        m_routerOps.clear();
        connect(m_router.get(), &AppRouter::rootChanged, this, [this](const QString& op) {
            // Any operation other than a push is written down as a replace, together with the
            // location now on top of the stack.
            const QString kind = op == QLatin1String("push") ? QStringLiteral("push") : QStringLiteral("replace");
            m_routerOps << kind + QLatin1Char(' ') + m_router->rootStack().constLast().location;
        });
    }
    void cleanup()
    {
        // The opener was given the router by reference, so it has to go before the router does.
        m_opener.reset();
        m_router.reset();
    }

    // The channel number is always 5 and the expected chat is 10, the first match in the list;
    // chat 11 has the same channel and must not be chosen. On narrow layouts a missing and an
    // empty topic both lead to the plain channel route, where the replace flag has no effect.
    void openChannel_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("expected");
        const int desktop = int(ScreenSize::desktop);
        const int lTablet = int(ScreenSize::lTablet);
        const int tablet = int(ScreenSize::tablet);
        const int sMobile = int(ScreenSize::sMobile);
        QTest::newRow("narrow, no topic") << tablet << "<none>" << false << QStringList{"push /channels/10/5"};
        QTest::newRow("narrow, no topic, replace still pushes")
            << tablet << "<none>" << true << QStringList{"push /channels/10/5"};
        QTest::newRow("narrow, empty topic opens the channel") << sMobile << "" << false << QStringList{"push /channels/10/5"};
        QTest::newRow("narrow, empty topic, replace still pushes")
            << tablet << "" << true << QStringList{"push /channels/10/5"};
        QTest::newRow("narrow, topic") << tablet << "t" << false << QStringList{"push /channels/10/5/t"};
        QTest::newRow("narrow, topic, replace") << tablet << "t" << true << QStringList{"replace /channels/10/5/t"};
        // The topic is percent-encoded as one path segment: a/b c becomes a%2Fb%20c. Left as it
        // is, the slash would split it into two segments and the route would no longer match.
        QTest::newRow("narrow, topic with a slash stays one segment")
            << tablet << "a/b c" << false << QStringList{"push /channels/10/5/a%2Fb%20c"};
        // On wide layouts the topic is handed over as it is, so an empty topic and no topic remain
        // different, and the replace flag changes nothing.
        QTest::newRow("wide, no topic") << desktop << "<none>" << false << QStringList{"selectChat 10 none"};
        QTest::newRow("wide, empty topic") << desktop << "" << true << QStringList{"selectChat 10 \"\""};
        QTest::newRow("widest tablet is wide") << lTablet << "t" << true << QStringList{"selectChat 10 \"t\""};
    }
    void openChannel()
    {
        QFETCH(int, layout);
        QFETCH(QString, topic);
        QFETCH(bool, replace);
        QFETCH(QStringList, expected);
        m_opener->openChannel(ScreenSize(layout), 5, topicFrom(topic), replace);
        QCOMPARE(outcome(), expected);
        // The location text alone does not prove that the route is usable, so on narrow layouts
        // the matched page is checked as well: its view, and the two ids parsed back from the
        // path.
        if (isMobileLayout(ScreenSize(layout))) {
            const RouteMatch& page = m_router->rootStack().constLast();
            QVERIFY(!page.isError);
            QCOMPARE(page.view, QStringLiteral("ChannelChat"));
            QCOMPARE(page.arguments.value(QStringLiteral("chatId")).toLongLong(), 10);
            QCOMPARE(page.arguments.value(QStringLiteral("channelId")).toLongLong(), 5);
            // Looking up a missing key also gives a null value, so the key's presence is checked
            // separately: the unread count has to be passed along explicitly as null.
            QVERIFY(page.extra.toMap().contains(QStringLiteral("unreadMessagesCount")));
            QVERIFY(page.extra.toMap().value(QStringLiteral("unreadMessagesCount")).isNull());
        }
    }

    // The user ids 12, 3, 8 are deliberately unsorted: both the path and the messenger call have
    // to keep that order. Unlike the channel routes, the replace flag here works on narrow layouts
    // without any topic.
    void openChat_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("narrow") << int(ScreenSize::mobile) << false << QStringList{"push /group-chat/7/12,3,8"};
        QTest::newRow("narrow, replace") << int(ScreenSize::tablet) << true << QStringList{"replace /group-chat/7/12,3,8"};
        QTest::newRow("wide: by user ids, no chat id") << int(ScreenSize::laptop) << false
                                                     << QStringList{"createEmptyChat 12,3,8"};
        QTest::newRow("wide, replace") << int(ScreenSize::desktop) << true << QStringList{"createEmptyChat 12,3,8"};
    }
    void openChat()
    {
        QFETCH(int, layout);
        QFETCH(bool, replace);
        QFETCH(QStringList, expected);
        m_opener->openChat(ScreenSize(layout), 7, OrderedIdSet{12, 3, 8}, replace);
        QCOMPARE(outcome(), expected);
        if (isMobileLayout(ScreenSize(layout))) {
            const RouteMatch& page = m_router->rootStack().constLast();
            QCOMPARE(page.view, QStringLiteral("Chat"));
            QCOMPARE(page.arguments.value(QStringLiteral("userIds")).toList(), (QVariantList{12, 3, 8}));
            QCOMPARE(page.arguments.value(QStringLiteral("unreadMessagesCount")).toLongLong(), 0);
        }
    }

    // A channel that has not reached the chat list yet opens nothing, on
    // either layout; without the messenger nothing opens either.
    void nothingOpens_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("hasMessenger");
        QTest::addColumn<qint64>("channelId");
        // Channel 99 belongs to no chat in the list. The last row uses the known channel 5, so
        // there only the missing messenger can be the reason that nothing opens.
        QTest::newRow("narrow, unknown channel") << int(ScreenSize::tablet) << true << qint64(99);
        QTest::newRow("wide, unknown channel") << int(ScreenSize::desktop) << true << qint64(99);
        QTest::newRow("narrow, no messenger") << int(ScreenSize::tablet) << false << qint64(5);
    }
    void nothingOpens()
    {
        QFETCH(int, layout);
        QFETCH(bool, hasMessenger);
        QFETCH(qint64, channelId);
        m_hasMessenger = hasMessenger;
        // A topic together with replace would swap the top page on a narrow layout, so an
        // unchanged stack is a real result here.
        m_opener->openChannel(ScreenSize(layout), channelId, QStringLiteral("t"), true);
        QCOMPARE(outcome(), QStringList{});
        // Still the two entries from init(): nothing was added and nothing was taken off.
        QCOMPARE(m_router->rootStack().size(), 2);
    }

    // What QML passes: a ScreenSize index, a list of numbers, a text or null.
    void qmlArguments()
    {
        // These calls use overloads taking an int and variants. A null QVariant has to arrive as
        // no topic and must not become an empty text, which the recorded none and \"t\" tell
        // apart.
        m_opener->openChat(int(ScreenSize::tablet), 7, QVariantList{12, 3, 8}, false);
        m_opener->openChannel(int(ScreenSize::desktop), 5, QVariant(), false);
        m_opener->openChannel(int(ScreenSize::desktop), 5, QVariant(QStringLiteral("t")), false);
        QCOMPARE(outcome(), (QStringList{"push /group-chat/7/12,3,8", "selectChat 10 none", "selectChat 10 \"t\""}));
    }
};

QTEST_GUILESS_MAIN(TestConversationOpener)
#include "tst_conversation_opener.moc"
