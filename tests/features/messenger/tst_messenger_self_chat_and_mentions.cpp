/*
 * Checks values the messenger state computes from its chats and messages, the numbering of pinned
 * chats while a search is active, and the effect of subscription events on the list. The first two
 * use hand-built states; the last folds messages into rows, puts that state into a holder and
 * emits events on the hub the holder was given. Those events take effect later, so their results
 * are awaited, and they count only for the organization selected in AppConstants, which cleanup()
 * clears again.
 */
#include "core/config/app_constants.h"
#include "features/messenger/pinned_edit_model.h"
#include "message_builders.h"
#include "stated_holder.h"

#include <QSignalSpy>
#include <QtTest>

namespace mb = message_builders;

namespace {

constexpr qint64 organization = 1;
constexpr qint64 general = 7;  // chat 1007
constexpr qint64 randomId = 8; // chat 1008

// The kind follows from the members: none given makes a channel, more than two a group, and one or
// two a direct chat, so a notes chat with only the user's own id is direct. For a channel the chat
// id doubles as channel id, unlike the folded rows, where channel 7 is chat 1007.
ChatEntity chat(qint64 chatId, std::optional<QList<qint64>> members = std::nullopt)
{
    ChatEntity entity;
    entity.chatId = chatId;
    entity.type = members ? (members->size() > 2 ? ChatType::groupDirect : ChatType::direct) : ChatType::channel;
    if (!members)
        entity.channelId = chatId;
    entity.dmIds = members;
    entity.displayTitle = QStringLiteral("chat %1").arg(chatId);
    return entity;
}

// Copies the built message because a MessagePtr points to a const entity. Flags of nullopt mean
// the field is absent, which is a different case from an empty list.
MessagePtr flagged(qint64 id, std::optional<QList<QString>> flags)
{
    MessageEntity message = *mb::channel(id, general, mb::annId, 100);
    message.flags = flags;
    return std::make_shared<const MessageEntity>(message);
}

PinnedChatEntity pin(qint64 chatId, qint64 order)
{
    PinnedChatEntity entity;
    entity.id = QStringLiteral("item-%1").arg(chatId);
    entity.chatId = chatId;
    entity.orderIndex = order;
    return entity;
}

QList<qint64> idsOf(const QList<ChatEntity>& chats)
{
    QList<qint64> ids;
    for (const ChatEntity& entry : chats)
        ids << entry.chatId;
    return ids;
}

// Channels general (two messages, one unread) and random (one message),
// and the direct chat with Ann; the three subscriptions listed.
MessengerState foldedState()
{
    MessengerState state;
    UserEntity self;
    self.userId = mb::selfId;
    state.selfUser = self;
    state.subscribedChannels = {mb::subscription(general, "#111111", false), mb::subscription(randomId, "#222222", false)};
    state.messages = {mb::channel(1, general, mb::annId, 100), mb::channel(2, general, mb::bobId, 200, false),
                      mb::channel(3, randomId, mb::annId, 150, false), mb::direct(4, {mb::selfId, mb::annId}, mb::annId, 120)};
    // Rows are not written by hand: the fold builds them from the messages and subscriptions
    // above, so it must come after both are set.
    foldMessages(state, mb::selfId);
    return state;
}

// Returns a mutable event already addressed to the test's organization; callers fill in the fields
// their operation needs before emitting it.
std::shared_ptr<SubscriptionEventEntity> subscriptionEvent(SubscriptionOp op, QList<SubscriptionEntity> subscriptions = {})
{
    auto event = std::make_shared<SubscriptionEventEntity>();
    event->organizationId = organization;
    event->op = op;
    event->subscriptions = std::move(subscriptions);
    return event;
}

// The pointer refers into the list of the given state and is null for an unknown id. Callers look
// the row up again for each check, because a handled event may replace the list.
const ChatEntity* chatOf(const MessengerState& state, qint64 chatId)
{
    for (const ChatEntity& entry : state.chats) {
        if (entry.chatId == chatId)
            return &entry;
    }
    return nullptr;
}

} // namespace

// The messenger holder's own notes chat and unread mentions, pin-order
// editing under a search, and subscriptions that begin or end.
class TstMessengerSelfChatAndMentions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The selected organization is process-wide, so it is reset after every test, also when one
    // stops early at a failed check.
    void cleanup() { AppConstants::setSelectedOrganizationId(std::nullopt); }

    void mySelfChatId_data()
    {
        QTest::addColumn<bool>("hasSelf");
        QTest::addColumn<QList<ChatEntity>>("chats");
        QTest::addColumn<std::optional<qint64>>("expected");
        const qint64 self = mb::selfId;
        // The chat would match, but without an own user there is no id to compare with.
        QTest::newRow("no own user") << false << QList<ChatEntity>{chat(10, QList<qint64>{self})}
                                     << std::optional<qint64>();
        QTest::newRow("no chats") << true << QList<ChatEntity>{} << std::optional<qint64>();
        QTest::newRow("a group holding the user is not the notes chat")
            << true << QList<ChatEntity>{chat(10, QList<qint64>{self, mb::annId, mb::bobId})} << std::optional<qint64>();
        QTest::newRow("a direct chat with someone else")
            << true << QList<ChatEntity>{chat(10, QList<qint64>{self, mb::annId})} << std::optional<qint64>();
        QTest::newRow("another user's single chat") << true << QList<ChatEntity>{chat(10, QList<qint64>{mb::annId})}
                                                    << std::optional<qint64>();
        QTest::newRow("a channel") << true << QList<ChatEntity>{chat(10)} << std::optional<qint64>();
        // Chat 9 has a second member and is passed over; 11 and 12 both hold only the user, and
        // the earlier one in the list wins.
        QTest::newRow("the first of two notes chats")
            << true
            << QList<ChatEntity>{chat(9, QList<qint64>{self, mb::annId}), chat(11, QList<qint64>{self}),
                                 chat(12, QList<qint64>{self})}
            << std::optional<qint64>(11);
    }
    void mySelfChatId()
    {
        QFETCH(bool, hasSelf);
        QFETCH(QList<ChatEntity>, chats);
        QFETCH(std::optional<qint64>, expected);
        MessengerState state;
        if (hasSelf) {
            UserEntity self;
            self.userId = mb::selfId;
            state.selfUser = self;
        }
        state.chats = chats;
        QCOMPARE(state.mySelfChatId(), expected);
    }

    void mentionsUnreadCount_data()
    {
        QTest::addColumn<QList<MessagePtr>>("messages");
        QTest::addColumn<int>("expected");
        // Wraps the list so that {} becomes a present, empty flag list and not an absent one.
        const auto flags = [](QStringList list) { return std::optional<QList<QString>>(list); };
        QTest::newRow("none loaded") << QList<MessagePtr>{} << 0;
        QTest::newRow("absent flags: unread, yet no mention") << QList<MessagePtr>{flagged(1, std::nullopt)} << 0;
        QTest::newRow("empty flags") << QList<MessagePtr>{flagged(1, flags({}))} << 0;
        QTest::newRow("unread mention") << QList<MessagePtr>{flagged(1, flags({"mentioned"}))} << 1;
        QTest::newRow("read mention") << QList<MessagePtr>{flagged(1, flags({"read", "mentioned"}))} << 0;
        QTest::newRow("wildcard only") << QList<MessagePtr>{flagged(1, flags({"wildcard_mentioned"}))} << 0;
        // Messages 1 and 4 count; 2 is already read and 3 has no flags, which gives 2.
        QTest::newRow("mixed")
            << QList<MessagePtr>{flagged(1, flags({"mentioned", "starred"})), flagged(2, flags({"mentioned", "read"})),
                                 flagged(3, std::nullopt), flagged(4, flags({"mentioned"}))}
            << 2;
    }
    void mentionsUnreadCount()
    {
        QFETCH(QList<MessagePtr>, messages);
        QFETCH(int, expected);
        MessengerState state;
        state.messages = messages;
        QCOMPARE(state.mentionsUnreadCount(), expected);
    }

    // With a search, pin-order editing lists the pinned chats found, and a
    // drop numbers them from 0 among themselves.
    void pinnedEditUnderSearch()
    {
        StatedHolder holder;
        PinnedEditModel& model = *holder.pinnedEdit();
        MessengerState state;
        state.chats = {chat(1), chat(2), chat(3), chat(4)};
        state.pinnedChats = {pin(1, 0), pin(2, 1), pin(3, 2)};
        // The search found chats 3, 4 and 1: chat 2 is pinned but not shown.
        state.filteredChats = QList<ChatEntity>{chat(3), chat(4), chat(1)};
        holder.put(state);
        model.begin();
        QList<qint64> ids;
        for (const PinnedEditRow& row : model.rows())
            ids << row.chatId;
        // Pin order decides, not the order of the search: chat 1 has order 0 and chat 3 has order
        // 2. Chat 4 was found but is not pinned.
        QCOMPARE(ids, (QList<qint64>{1, 3}));
        // Moves the second row, chat 3, to the front. Its order goes from 2 to 0 and chat 1 goes
        // from 0 to 1, while the hidden chat 2 gets no update.
        model.move(1, 0);
        QCOMPARE(model.updates(), (QList<PinnedChatOrderUpdate>{{QStringLiteral("item-3"), 0},
                                                                {QStringLiteral("item-1"), 1}}));
        model.end();

        // Without a search every pinned chat of the folder is listed.
        state.filteredChats = std::nullopt;
        holder.put(state);
        model.begin();
        ids.clear();
        for (const PinnedEditRow& row : model.rows())
            ids << row.chatId;
        QCOMPARE(ids, (QList<qint64>{1, 2, 3}));
    }

    // A subscription that ends takes its channel's row and loaded messages
    // away (a later fold cannot bring the row back); a new one takes its
    // colour and mute flag to the row; other users' joins change nothing.
    void subscriptionsBeginAndEnd()
    {
        AppConstants::setSelectedOrganizationId(organization);
        auto hub = bareHub();
        StatedHolder holder(hub);
        holder.put(foldedState());
        // Makes sure the row is there at first, or its later absence would prove nothing.
        QVERIFY(chatOf(holder.state(), 1000 + randomId));

        SubscriptionEntity ended;
        ended.streamId = randomId;
        ended.name = QStringLiteral("channel 8");
        Q_EMIT hub->subscriptionEvent(subscriptionEvent(SubscriptionOp::remove, {ended}));
        QTRY_VERIFY(!chatOf(holder.state(), 1000 + randomId));
        QCOMPARE(idsOf(holder.state().chats).size(), 2);
        for (const MessagePtr& message : holder.state().messages)
            QVERIFY(message->streamId != std::optional<qint64>(randomId));
        for (const MessagePtr& message : holder.state().unreadMessages)
            QVERIFY(message->streamId != std::optional<qint64>(randomId));
        QCOMPARE(holder.state().subscribedChannels.size(), 1);

        SubscriptionEntity recoloured = mb::subscription(general, "#abcdef", true);
        Q_EMIT hub->subscriptionEvent(subscriptionEvent(SubscriptionOp::add, {recoloured}));
        QTRY_VERIFY(chatOf(holder.state(), 1000 + general)->isMuted);
        QCOMPARE(chatOf(holder.state(), 1000 + general)->colorString, std::optional<QString>(QStringLiteral("#abcdef")));

        // Begins after the recolouring has reached the row, so that change is not counted with the
        // three events below.
        QSignalSpy changes(&holder, &CubitBase::stateChanged);
        auto peers = subscriptionEvent(SubscriptionOp::peerAdd);
        peers->streamIds = {general};
        peers->userIds = {mb::bobId};
        Q_EMIT hub->subscriptionEvent(peers);
        auto other = subscriptionEvent(SubscriptionOp::remove, {ended});
        other->organizationId = organization + 1;
        Q_EMIT hub->subscriptionEvent(other);
        // Events arrive in order: a mute after them shows they were handled.
        auto mute = subscriptionEvent(SubscriptionOp::update);
        mute->streamId = general;
        mute->property = SubscriptionProperty::isMuted;
        // The recolouring event muted the channel, so the switch to false is a visible change to
        // wait for.
        mute->value = false;
        Q_EMIT hub->subscriptionEvent(mute);
        QTRY_VERIFY(!chatOf(holder.state(), 1000 + general)->isMuted);
        // Only the mute may emit; a change from the joining peer or the other organization's
        // removal would raise the count.
        QCOMPARE(changes.size(), 1);
    }
};

QTEST_MAIN(TstMessengerSelfChatAndMentions)
#include "tst_messenger_self_chat_and_mentions.moc"
