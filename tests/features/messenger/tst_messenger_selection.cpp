/*
 * Runs short sequences of selection steps on a messenger holder and checks what the right pane
 * would show afterwards. Steps are words that run() turns into holder calls, and pane() turns the
 * resulting state back into a text to compare. Other tests watch the change signals of the holder
 * and of a ConversationPane, to tell a needed notification from a superfluous one. Every test gets
 * a fresh environment and holder from init(), so no selection carries over.
 */
#include "core/shortcuts/unselect_chat_shortcut.h"
#include "features/messenger/conversation_pane.h"
#include "message_builders.h"
#include "messenger_test_env.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

namespace mb = message_builders;

namespace {

// What the right pane of the wide layout shows for a state.
QString pane(const MessengerState& state)
{
    // The order of the checks sets the precedence: an opened section hides both a chat and a
    // member list.
    if (state.openedSection != OpenedSection::chat)
        return openedSectionText(state.openedSection);
    // Members count only while no chat is selected, so a text starting with "users" also shows
    // that the earlier selection is gone.
    if (!state.usersIds.isEmpty() && !state.selectedChat) {
        QStringList ids;
        for (qint64 id : state.usersIds)
            ids << QString::number(id);
        return QStringLiteral("users ") + ids.join(QLatin1Char(','));
    }
    if (state.selectedChat && state.selectedChat->dmIds)
        return QStringLiteral("direct %1").arg(state.selectedChat->chatId);
    if (state.selectedChat && state.selectedChat->channelId) {
        QString text = QStringLiteral("channel %1").arg(state.selectedChat->chatId);
        // An absent topic adds nothing, while a present but empty one would still add the slash.
        if (state.selectedTopic)
            text += QLatin1Char('/') + *state.selectedTopic;
        return text;
    }
    return QStringLiteral("Select any chat");
}

const ChatEntity channelRow = ChatEntity::createChatFromMessage(*mb::channel(1, 7, mb::annId, 100));
const ChatEntity directRow = ChatEntity::createChatFromMessage(*mb::direct(2, {mb::selfId, mb::annId}, mb::annId, 100));

} // namespace

class TestMessengerSelection : public QObject {
    Q_OBJECT

private:
    // The holder is made from the environment, so cleanup() drops it first; the declaration order
    // gives the same sequence on destruction.
    std::unique_ptr<MessengerTestEnv> m_env;
    std::unique_ptr<MessengerCubit> m_cubit;

    MessengerCubit& cubit() { return *m_cubit; }

    // The "channel/" prefix has 8 characters, which are cut off: "channel/news" selects the
    // channel with topic "news". An unknown word marks the test as failed, but QFAIL returns only
    // from this method, so the caller's loop goes on.
    void run(const QString& step)
    {
        if (step == QLatin1String("channel"))
            cubit().selectChat(channelRow);
        else if (step.startsWith(QLatin1String("channel/")))
            cubit().selectChat(channelRow, step.mid(8));
        else if (step == QLatin1String("direct"))
            cubit().selectChat(directRow);
        else if (step == QLatin1String("members"))
            cubit().createEmptyChat(OrderedIdSet{2, 3});
        else if (step == QLatin1String("unselect"))
            cubit().unselectChat();
        else if (step == QLatin1String("escape"))
            UnselectChatAction(cubit()).invoke(UnselectChatIntent{});
        else if (step == QLatin1String("mentions"))
            cubit().openSection(OpenedSection::mentions);
        else
            QFAIL(qPrintable(step));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<MessengerTestEnv>();
        m_cubit = m_env->makeCubit();
    }
    void cleanup()
    {
        m_cubit.reset();
        m_env.reset();
    }

    void sequences_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("pane");
        const QString channel = QStringLiteral("channel %1").arg(channelRow.chatId);
        const QString direct = QStringLiteral("direct %1").arg(directRow.chatId);
        const QString nothing = QStringLiteral("Select any chat");
        // If the topic survived the second step, the pane would read the channel's id followed by
        // "/news".
        QTest::newRow("a topic, then the channel without one")
            << QStringList{QStringLiteral("channel/news"), QStringLiteral("channel")} << channel;
        QTest::newRow("a topic stays with its channel")
            << QStringList{QStringLiteral("channel/news")} << channel + QStringLiteral("/news");
        QTest::newRow("members open their conversation") << QStringList{QStringLiteral("members")}
                                                         << QStringLiteral("users 2,3");
        QTest::newRow("members, then unselect") << QStringList{QStringLiteral("members"), QStringLiteral("unselect")}
                                                << nothing;
        // Selecting the row has to drop ids 2 and 3: if they stayed in the state, clearing the
        // chat would make pane() return "users 2,3".
        QTest::newRow("members, a row, unselect: not the members' conversation")
            << QStringList{QStringLiteral("members"), QStringLiteral("direct"), QStringLiteral("unselect")} << nothing;
        QTest::newRow("members, then a row") << QStringList{QStringLiteral("members"), QStringLiteral("direct")} << direct;
        QTest::newRow("a section clears the chat") << QStringList{QStringLiteral("channel"), QStringLiteral("mentions")}
                                                   << QStringLiteral("OpenedSection.mentions");
        QTest::newRow("a section, then a chat")
            << QStringList{QStringLiteral("mentions"), QStringLiteral("channel")} << channel;
        QTest::newRow("a chat, then the members: the members' conversation")
            << QStringList{QStringLiteral("channel/news"), QStringLiteral("members")} << QStringLiteral("users 2,3");
        QTest::newRow("Escape closes the chat") << QStringList{QStringLiteral("direct"), QStringLiteral("escape")}
                                                << nothing;
    }
    void sequences()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, pane);
        for (const QString& step : steps)
            run(step);
        // The fetched variable hides the function of the same name, so the call needs the global
        // scope.
        QCOMPARE(::pane(cubit().state()), pane);
    }

    // The wide layout's pane hears of the holder only when what it reads
    // changed: a live event changing other rows leaves the open page alone.
    void paneFollowsOnlyItsOwnValues()
    {
        ConversationPane pane;
        pane.setHolder(&cubit());
        QSignalSpy changes(&pane, &ConversationPane::changed);
        QSignalSpy holderChanges(&cubit(), &CubitBase::stateChanged);
        // The expected count is cumulative because the spy is never cleared; an empty step checks
        // without acting.
        const auto expect = [&](const QString& step, int told, const QString& key) {
            if (!step.isEmpty())
                run(step);
            QCOMPARE(changes.count(), told);
            QCOMPARE(pane.key(), key);
        };
        const QString channelKey = QStringLiteral("channel:%1").arg(channelRow.chatId);
        expect(QStringLiteral("channel/news"), 1, channelKey);
        QCOMPARE(pane.topicName(), QStringLiteral("news"));
        cubit().searchChats(QStringLiteral("x"));
        // One change for the selection and one for the search, which shows that the holder did
        // emit while the pane stayed silent.
        QCOMPARE(holderChanges.count(), 2);
        expect(QString(), 1, channelKey);
        // The key names only the chat and stays the same, so the topic alone must be enough to
        // notify the pane.
        expect(QStringLiteral("channel/old"), 2, channelKey);
        QCOMPARE(pane.topicName(), QStringLiteral("old"));
        expect(QStringLiteral("direct"), 3, QStringLiteral("chat:%1").arg(directRow.chatId));
        expect(QStringLiteral("mentions"), 4, QString());
    }

    // Escape with nothing open leaves the state alone.
    void escapeWithNothingOpen()
    {
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        UnselectChatAction(cubit()).invoke(UnselectChatIntent{});
        QCOMPARE(changes.count(), 0);
    }

    // A message of a listed chat selects that row, list unchanged; one of a
    // new conversation adds the row first. The topic is the message's subject.
    void openChatFromMessage()
    {
        cubit().openChatFromMessage(*mb::channel(1, 7, mb::annId, 100));
        QCOMPARE(cubit().state().chats.size(), 1);
        // Same channel with a different message id, another sender and an older time: the row is
        // found by its chat, not by its message.
        cubit().openChatFromMessage(*mb::channel(5, 7, mb::bobId, 50, true, QStringLiteral("other")));
        QCOMPARE(cubit().state().chats.size(), 1);
        QCOMPARE(cubit().state().selectedChat->chatId, channelRow.chatId);
        QCOMPARE(cubit().state().selectedTopic, std::optional<QString>(QStringLiteral("other")));

        cubit().openChatFromMessage(*mb::direct(9, {mb::selfId, mb::bobId}, mb::bobId, 200));
        QCOMPARE(cubit().state().chats.size(), 2);
        QCOMPARE(cubit().state().selectedChat->displayTitle, QStringLiteral("Bob Stone"));
        // A direct message yields a topic that is present but empty, which differs from having
        // none.
        QCOMPARE(cubit().state().selectedTopic, std::optional<QString>(QString()));
    }

    // The reset emits the initial state, then the own user of the selected organization.
    void resetState()
    {
        m_env->loadProfile();
        // Fills members and search first, so that the empty values checked below can only come
        // from the reset.
        cubit().createEmptyChat(OrderedIdSet{2});
        cubit().searchChats(QStringLiteral("x"));
        QList<MessengerState> emitted;
        // Copies the state at each signal, since the intermediate one without a user is gone by
        // the time resetState() returns.
        connect(&cubit(), &CubitBase::stateChanged, this, [&] { emitted.append(cubit().state()); });

        cubit().resetState();

        QCOMPARE(emitted.size(), 2);
        QVERIFY(!emitted[0].selfUser);
        QVERIFY(emitted[0].usersIds.isEmpty());
        QVERIFY(emitted[0].chats.isEmpty());
        QCOMPARE(emitted[0].selectedFolderIndex, 0);
        QCOMPARE(emitted[0].openedSection, OpenedSection::chat);
        QCOMPARE(emitted[1].selfUser->userId, m_env->server().demoId);
        QCOMPARE(cubit().searchQuery(), QString());
    }

    // getUser takes the profile's user only while there is none.
    void getUser()
    {
        m_env->loadProfile();
        // Starts after the profile is loaded, so a count of 0 with a user present means the holder
        // already had one before getUser().
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        cubit().getUser();
        QCOMPARE(changes.count(), 0);
        QVERIFY(cubit().state().selfUser.has_value());
    }
};

QTEST_GUILESS_MAIN(TestMessengerSelection)
#include "tst_messenger_selection.moc"
