#include "features/messenger/chat_fold.h"
#include "features/messenger/messenger_indexes.h"
#include "message_builders.h"

#include <QtTest>

using namespace message_builders;

namespace {

// The fold over an empty list with the given subscriptions, as the
// messenger runs it, one call per entry of `batches`.
struct Folded {
    QList<ChatEntity> chats;
    QList<MessagePtr> unread;
};

Folded foldAll(const QList<QList<MessagePtr>>& batches, std::optional<qint64> self = selfId,
               const QList<SubscriptionEntity>& subscriptions = {})
{
    MessengerIndexes indexes;
    MessengerState state;
    for (const QList<MessagePtr>& batch : batches) {
        ChatFold fold(state.chats, state.unreadMessages, indexes, subscriptions, self);
        fold.fold(batch);
        MessengerState next = state;
        next.chats = fold.takeChats();
        next.unreadMessages = fold.takeUnread();
        indexes.sync(state, next);
        state = next;
    }
    return {state.chats, state.unreadMessages};
}

const ChatEntity* chatWithId(const QList<ChatEntity>& chats, qint64 chatId)
{
    for (const ChatEntity& chat : chats) {
        if (chat.chatId == chatId)
            return &chat;
    }
    return nullptr;
}

QList<qint64> ids(const QList<MessagePtr>& messages)
{
    QList<qint64> result;
    for (const MessagePtr& message : messages)
        result << message->id;
    return result;
}

} // namespace

class TestChatFold : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A message of a conversation without a row makes one; a later fold of
    // the same recipient updates that row instead of adding another.
    void newChatThenAnUpdate()
    {
        const Folded folded = foldAll({{channel(10, 7, annId, 100, false)}, {channel(11, 7, bobId, 200, false)}});
        QCOMPARE(folded.chats.size(), 1);
        const ChatEntity& chat = folded.chats.first();
        QCOMPARE(chat.chatId, qint64(1007));
        QCOMPARE(chat.type, ChatType::channel);
        QCOMPARE(chat.lastMessageId, qint64(11));
        QCOMPARE(chat.lastMessageSenderName, QStringLiteral("Bob Stone"));
        QCOMPARE(chat.lastMessagePreview, QStringLiteral("<p>message 11</p>"));
        QCOMPARE(chat.unreadMessages, (OrderedIdSet{10, 11}));
        QCOMPARE(ids(folded.unread), (QList<qint64>{10, 11}));
    }

    // An older message never takes the preview; the list is walked newest first.
    void olderMessagesKeepTheNewestPreview()
    {
        const Folded folded = foldAll({{channel(10, 7, annId, 100), channel(11, 7, bobId, 200)}, {channel(5, 7, annId, 50)}});
        QCOMPARE(folded.chats.first().lastMessageId, qint64(11));
        // Same second: the larger id is the newer message.
        const Folded sameSecond = foldAll({{channel(20, 7, annId, 300), channel(21, 7, bobId, 300)}});
        QCOMPARE(sameSecond.chats.first().lastMessageId, qint64(21));
    }

    // One's own newest direct message names the partner, shows no avatar,
    // and the partner's older messages bring the partner's avatar.
    void ownNewestDirectMessage()
    {
        const Folded mineOnly = foldAll({{direct(31, {selfId, annId}, selfId, 300)}});
        QCOMPARE(mineOnly.chats.size(), 1);
        QCOMPARE(mineOnly.chats.first().displayTitle, QStringLiteral("Ann Lee"));
        QCOMPARE(mineOnly.chats.first().avatarUrl, std::nullopt);

        const Folded withOlder =
            foldAll({{direct(30, {selfId, annId}, annId, 200), direct(31, {selfId, annId}, selfId, 300)}});
        const ChatEntity& chat = withOlder.chats.first();
        QCOMPARE(chat.type, ChatType::direct);
        QCOMPARE(chat.displayTitle, QStringLiteral("Ann Lee"));
        QCOMPARE(chat.avatarUrl, std::optional<QString>(QStringLiteral("/avatar/2")));
        QCOMPARE(chat.lastMessageId, qint64(31));
        QCOMPARE(chat.lastMessageSenderName, QStringLiteral("Me Myself"));
    }

    // Group rows never carry an avatar and are titled by all members.
    void groupChat()
    {
        const Folded folded = foldAll({{direct(40, {selfId, annId, bobId}, annId, 100)}});
        const ChatEntity& chat = folded.chats.first();
        QCOMPARE(chat.type, ChatType::groupDirect);
        QCOMPARE(chat.avatarUrl, std::nullopt);
        QCOMPARE(chat.displayTitle, QStringLiteral("Me Myself, Ann Lee, Bob Stone"));
        QCOMPARE(chat.dmIds, (std::optional<QList<qint64>>(QList<qint64>{selfId, annId, bobId})));
    }

    // A channel row takes colour and mute flag from its subscription; one
    // without a subscription gets the placeholder grey and is not muted.
    void channelColours()
    {
        const QList<SubscriptionEntity> subscriptions{subscription(7, QStringLiteral("#76ce90"), true)};
        const Folded folded =
            foldAll({{channel(10, 7, annId, 100), channel(11, 8, annId, 100)}}, selfId, subscriptions);
        QCOMPARE(chatWithId(folded.chats, 1007)->colorString, std::optional<QString>(QStringLiteral("#76ce90")));
        QVERIFY(chatWithId(folded.chats, 1007)->isMuted);
        QCOMPARE(chatWithId(folded.chats, 1008)->colorString, std::optional<QString>(QStringLiteral("#CCCCCC")));
        QVERIFY(!chatWithId(folded.chats, 1008)->isMuted);
    }

    // One's own unread message is listed as unread but never counts in its
    // chat, whether it makes the row or updates it.
    void ownUnreadMessage()
    {
        const Folded makesRow = foldAll({{channel(50, 7, selfId, 100, false)}});
        QCOMPARE(ids(makesRow.unread), QList<qint64>{50});
        QVERIFY(makesRow.chats.first().unreadMessages.isEmpty());

        const Folded updatesRow = foldAll({{channel(49, 7, annId, 90)}, {channel(50, 7, selfId, 100, false)}});
        QCOMPARE(ids(updatesRow.unread), QList<qint64>{50});
        QVERIFY(updatesRow.chats.first().unreadMessages.isEmpty());
        QCOMPARE(updatesRow.chats.first().lastMessageId, qint64(50));
    }

    // Without an own user nothing is one's own: the message counts.
    void noSelfUser()
    {
        const Folded folded = foldAll({{channel(50, 7, selfId, 100, false)}}, std::nullopt);
        QCOMPARE(folded.chats.first().unreadMessages, OrderedIdSet{50});
    }

    // Folding the same messages again (every older page refolds the whole
    // list) lists each unread message once, in the order first seen.
    void unreadListedOnce()
    {
        const QList<MessagePtr> page{channel(1, 7, annId, 10, false), channel(2, 8, annId, 20, false),
                                     channel(3, 7, bobId, 30)};
        const Folded folded = foldAll({page, page, page});
        QCOMPARE(ids(folded.unread), (QList<qint64>{2, 1}));
        QCOMPARE(folded.chats.size(), 2);
        QCOMPARE(chatWithId(folded.chats, 1007)->unreadMessages, OrderedIdSet{1});
    }
};

QTEST_GUILESS_MAIN(TestChatFold)
#include "tst_chat_fold.moc"
