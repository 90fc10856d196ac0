#include "features/messenger/messenger_cubit.h"
#include "features/messenger/messenger_screen.h"
#include "message_builders.h"

#include <QtTest>

namespace mb = message_builders;

namespace {

struct StatedHolder : MessengerCubit {
    StatedHolder() : MessengerCubit(MessengerCubitDependencies{}) {}
    void put(const MessengerState& next) { publishCounted(next); }
};

MessagePtr mention(qint64 id, bool read)
{
    MessageEntity message = *mb::channel(id, 7, mb::annId, 100);
    message.flags = read ? QList<QString>{QStringLiteral("read"), QStringLiteral("mentioned")}
                         : QList<QString>{QStringLiteral("mentioned")};
    return std::make_shared<const MessageEntity>(message);
}

} // namespace

// The screen's count of unread mentions follows every change of the loaded
// messages, and only those: a change elsewhere keeps the count it had.
class TestMessengerScreenCounts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mentionCountFollowsTheMessages()
    {
        StatedHolder holder;
        MessengerScreen screen;
        screen.setHolder(&holder);
        QCOMPARE(screen.mentionsUnreadCount(), 0);

        MessengerState state;
        state.messages = {mention(1, false), mention(2, true)};
        holder.put(state);
        QCOMPARE(screen.mentionsUnreadCount(), 1);

        // Read elsewhere: the message is replaced in a new list.
        state.messages[0] = mention(1, true);
        holder.put(state);
        QCOMPARE(screen.mentionsUnreadCount(), 0);

        // One more arrives.
        state.messages.append(mention(3, false));
        holder.put(state);
        QCOMPARE(screen.mentionsUnreadCount(), 1);

        // Another change of the holder leaves the messages and the count.
        state.selectedFolderIndex = 0;
        state.chats.clear();
        holder.put(state);
        QCOMPARE(screen.mentionsUnreadCount(), 1);

        // Everything gone, as after a sign-out.
        holder.put(MessengerState());
        QCOMPARE(screen.mentionsUnreadCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMessengerScreenCounts)
#include "tst_messenger_screen_counts.moc"
