/*
 * Checks which chat is selected after a tap in the wide layout unfolds a channel whose topics are
 * slow to arrive. The test server holds back the topics reply, the data row's action runs on the
 * screen or directly on the holder, and then the reply is released. Hold, first tap, action and
 * release must keep this order, because the open load is the window in which another choice can be
 * made. The result is read as the screen's selected title, where an empty string stands for no
 * selection.
 */
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_screen.h"
#include "messenger_test_env.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Falls back to a default ChatEntity when the id is not listed, so a caller gets no error for an
// unknown chat.
ChatEntity chatOf(const MessengerCubit& holder, qint64 chatId)
{
    for (const ChatEntity& chat : holder.state().chats) {
        if (chat.chatId == chatId)
            return chat;
    }
    return {};
}

} // namespace

// The screen's row taps over the holder and the devserver: a wide channel
// tap unfolds the row and selects the channel once its topics are in,
// unless the user chose otherwise meanwhile.
class TstMessengerScreenTaps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unfoldingSelectsUnlessAnotherChoiceCame_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("selected");

        QTest::newRow("nothing: the channel") << QString() << QStringLiteral("general");
        QTest::newRow("another chat tapped") << QStringLiteral("tap direct") << QStringLiteral("Ann Lee");
        QTest::newRow("another channel unfolded and loaded")
            << QStringLiteral("tap random") << QStringLiteral("random");
        QTest::newRow("the row folded again") << QStringLiteral("tap general") << QString();
        QTest::newRow("the selection cleared") << QStringLiteral("unselect") << QString();
        QTest::newRow("a chat opened elsewhere") << QStringLiteral("open direct") << QStringLiteral("Ann Lee");
    }

    void unfoldingSelectsUnlessAnotherChoiceCame()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, selected);

        MessengerTestEnv env;
        MessengerServer& s = env.server();
        const qint64 general = s.recipientOf(
            s.channelMessage(s.annId, s.generalId, QStringLiteral("news"), QStringLiteral("hi"), 10));
        const qint64 random = s.recipientOf(
            s.channelMessage(s.annId, s.randomId, QStringLiteral("misc"), QStringLiteral("hey"), 11));
        const qint64 direct = s.recipientOf(s.directMessage(s.annId, {s.demoId}, QStringLiteral("hello"), 12));
        env.loadProfile();
        std::unique_ptr<MessengerCubit> holder = env.makeCubit();
        holder->getUser();
        runTask(holder->getInitialMessages());
        MessengerScreen screen;
        screen.setHolder(holder.get());
        // Starts before the first tap so that it records the end of both loads. The later check
        // looks for the general channel's id because the random channel's load may already be in
        // the list.
        QSignalSpy loads(holder.get(), &MessengerCubit::topicLoadEnded);

        // The path names the general channel, so a load of the random channel's topics is not held
        // and can finish first.
        s.server().holds().holdNext(QStringLiteral("/users/me/%1/topics").arg(s.generalId), 1);
        screen.tapChat(double(general), true);
        QVERIFY(holder->chatList()->rowState(general).isExpanded);
        QTRY_COMPARE(s.server().holds().heldCount(), 1);
        if (meanwhile == QLatin1String("tap direct"))
            screen.tapChat(double(direct), true);
        else if (meanwhile == QLatin1String("tap random")) {
            // The general channel's reply is still held here, so the load awaited next is the
            // random channel's.
            screen.tapChat(double(random), true);
            QVERIFY(loads.wait());
        } else if (meanwhile == QLatin1String("tap general"))
            screen.tapChat(double(general), true);
        else if (meanwhile == QLatin1String("unselect"))
            screen.unselectChat();
        else if (meanwhile == QLatin1String("open direct"))
            holder->selectChat(chatOf(*holder, direct));
        s.server().holds().releaseAll();
        // The unfolding decides once its load has ended, when the awaiting
        // tap resumes: a turn of the event loop later.
        QTRY_VERIFY(std::any_of(loads.cbegin(), loads.cend(),
                                [&s](const QList<QVariant>& load) { return load.at(0).toLongLong() == s.generalId; }));
        QTRY_COMPARE(screen.selectedChatTitle(), selected);
    }
};

QTEST_MAIN(TstMessengerScreenTaps)
#include "tst_messenger_screen_taps.moc"
