/*
 * Checks how a chat row is built from one message, moved on by a later one, copied with changes
 * and compared. The helpers make messages with fixed ids and texts, and row() fills the expected
 * chat from the same message, so preview, sender name and date follow the input. The data
 * functions pair inputs with such rows, and the test functions hand the result to compareRows().
 * The first unread id takes no part in chat equality, so the tests set and compare it apart from
 * the rest.
 */
#include "domain/chats/entities/chat_entity.h"
#include "domain/messages/entities/message_entity.h"

#include <QtTest>

namespace {

// User 1 is the signed-in user in the cases that pass an own id of 1; the other two are the people
// chatted with.
const RecipientEntity me{1, "me@x", "Me Myself"};
const RecipientEntity ann{2, "ann@x", "Ann Lee"};
const RecipientEntity bob{3, "bob@x", "Bob Stone"};
constexpr qint64 t0 = 1700000000;

// Messages count as read by default, so a case about unread ids must pass its own flags: an empty
// list, or no list at all.
std::optional<QList<QString>> readFlags()
{
    return QList<QString>{QStringLiteral("read")};
}

// The texts derive from the arguments, which keeps them distinct per message: id 10 gives the
// content "msg 10", and the sender's email ends the avatar address. The recipient id 400 becomes
// the chat id of the expected channel row.
MessageEntity streamMessage(qint64 id, qint64 timestamp, const RecipientEntity& sender,
                            std::optional<QList<QString>> flags = readFlags())
{
    MessageEntity message;
    message.id = id;
    message.type = MessageType::stream;
    message.timestamp = timestamp;
    message.senderId = sender.userId;
    message.senderFullName = sender.fullName;
    message.avatarUrl = "https://x/" + sender.email;
    message.content = "msg " + QString::number(id);
    message.displayRecipient = StreamDisplayRecipient{"general"};
    message.streamId = 40;
    message.subject = "topic";
    message.recipientId = 400;
    message.flags = std::move(flags);
    return message;
}

MessageEntity directMessage(qint64 id, qint64 timestamp, const RecipientEntity& sender,
                            QList<RecipientEntity> recipients, std::optional<QList<QString>> flags = readFlags())
{
    // Starts from a stream message and takes the channel parts away: the stream id is reset and
    // the subject cleared, because a direct chat is expected to have no channel id. Recipient id
    // 500 keeps direct chats apart from the channel's 400.
    MessageEntity message = streamMessage(id, timestamp, sender, std::move(flags));
    message.type = MessageType::private_;
    message.streamId.reset();
    message.subject.clear();
    message.displayRecipient = DirectMessageRecipients{std::move(recipients)};
    message.recipientId = 500;
    return message;
}

// A row with every field the builder sets.
ChatEntity row(qint64 chatId, ChatType type, QString title, std::optional<QString> avatar, const MessageEntity& last,
               OrderedIdSet unread, std::optional<qint64> channelId, std::optional<QList<qint64>> dmIds)
{
    // The first unread id stays empty here. A case that expects one sets it afterwards, or
    // compareRows() fails on it.
    ChatEntity chat;
    chat.chatId = chatId;
    chat.type = type;
    chat.displayTitle = std::move(title);
    chat.avatarUrl = std::move(avatar);
    chat.lastMessageId = last.id;
    chat.lastMessagePreview = last.content;
    chat.lastMessageSenderName = last.senderFullName;
    chat.lastMessageDate = last.messageDate();
    chat.unreadMessages = std::move(unread);
    chat.channelId = channelId;
    chat.dmIds = std::move(dmIds);
    return chat;
}

void compareRows(const ChatEntity& actual, const ChatEntity& expected)
{
    // Comparing field by field first makes a failure name the field that differs; the whole-object
    // comparison at the end covers what equality takes in beyond these. A failed QCOMPARE returns
    // from this helper only, so statements after the call in the test still run.
    QCOMPARE(actual.type, expected.type);
    QCOMPARE(actual.displayTitle, expected.displayTitle);
    QCOMPARE(actual.avatarUrl, expected.avatarUrl);
    QCOMPARE(actual.lastMessageId, expected.lastMessageId);
    QCOMPARE(actual.lastMessagePreview, expected.lastMessagePreview);
    QCOMPARE(actual.lastMessageSenderName, expected.lastMessageSenderName);
    QCOMPARE(actual.lastMessageDate, expected.lastMessageDate);
    QCOMPARE(actual.unreadMessages.toList(), expected.unreadMessages.toList());
    QCOMPARE(actual.channelId, expected.channelId);
    QCOMPARE(actual.dmIds, expected.dmIds);
    QCOMPARE(actual.firstUnreadMessageId, expected.firstUnreadMessageId);
    QCOMPARE(actual, expected);
}

} // namespace

// QTest stores data columns as QVariant values, so the types used with addColumn and QFETCH must
// be known to the meta-type system.
Q_DECLARE_METATYPE(MessageEntity)
Q_DECLARE_METATYPE(ChatEntity)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestChatEntity : public QObject {
    Q_OBJECT

private slots:
    void createChatFromMessage_data()
    {
        QTest::addColumn<MessageEntity>("message");
        QTest::addColumn<std::optional<qint64>>("ownUserId");
        QTest::addColumn<ChatEntity>("expected");

        // A channel chat takes its title from the display recipient and its channel id from the
        // stream id, and has neither an avatar nor direct message ids. No own user id is needed
        // for it.
        const MessageEntity channel = streamMessage(10, t0, ann);
        QTest::newRow("channel") << channel << std::optional<qint64>()
                                 << row(400, ChatType::channel, "general", std::nullopt, channel, {}, 40, std::nullopt);

        // With oneself as the sole recipient there is no other person to name, so the chat carries
        // the own name and avatar.
        const MessageEntity self = directMessage(11, t0, me, {me});
        QTest::newRow("self-DM") << self << std::optional<qint64>(1)
                                 << row(500, ChatType::direct, "Me Myself", "https://x/me@x", self, {}, std::nullopt,
                                        QList<qint64>{1});

        const MessageEntity direct = directMessage(12, t0, ann, {me, ann});
        QTest::newRow("direct from the other") << direct << std::optional<qint64>(1)
                                               << row(500, ChatType::direct, "Ann Lee", "https://x/ann@x", direct, {},
                                                      std::nullopt, QList<qint64>{1, 2});

        // The title comes from the recipient who is not user 1. The avatar stays absent, since the
        // message carries its sender's picture, here the user's own, and that would be wrong
        // beside the other's name.
        const MessageEntity own = directMessage(13, t0, me, {me, ann});
        QTest::newRow("own direct names the other") << own << std::optional<qint64>(1)
                                                    << row(500, ChatType::direct, "Ann Lee", std::nullopt, own, {},
                                                           std::nullopt, QList<qint64>{1, 2});

        // Three recipients make a group: the title joins the names in recipient order, the own one
        // included, and there is no avatar although the sender has one.
        const MessageEntity group = directMessage(14, t0, ann, {me, ann, bob});
        QTest::newRow("group of three") << group << std::optional<qint64>(1)
                                        << row(500, ChatType::groupDirect, "Me Myself, Ann Lee, Bob Stone",
                                               std::nullopt, group, {}, std::nullopt, QList<qint64>{1, 2, 3});

        // Without a flag list nothing says the message was read, so id 15 goes into the unread set
        // and is also the first unread id.
        const MessageEntity absentFlags = streamMessage(15, t0, ann, std::nullopt);
        ChatEntity unreadRow = row(400, ChatType::channel, "general", std::nullopt, absentFlags, {15}, 40, std::nullopt);
        unreadRow.firstUnreadMessageId = 15;
        QTest::newRow("absent flags count as unread") << absentFlags << std::optional<qint64>() << unreadRow;
    }
    void createChatFromMessage()
    {
        QFETCH(MessageEntity, message);
        QFETCH(std::optional<qint64>, ownUserId);
        QFETCH(ChatEntity, expected);
        compareRows(ChatEntity::createChatFromMessage(message, ownUserId), expected);
    }

    void updateLastMessage_data()
    {
        QTest::addColumn<ChatEntity>("start");
        QTest::addColumn<MessageEntity>("message");
        QTest::addColumn<bool>("isMine");
        QTest::addColumn<bool>("force");
        QTest::addColumn<ChatEntity>("expected");

        // An empty flag list counts as unread too, which gives the start row an unread id that the
        // cases below must keep.
        const MessageEntity first = directMessage(20, t0, ann, {me, ann}, QList<QString>{});
        const ChatEntity start = ChatEntity::createChatFromMessage(first);  // unread {20}, first unread 20

        // Timestamps have whole seconds, so the id breaks a tie: 19 is below 20 and the row stays,
        // while 21 in the next case replaces the last message. Being read, 21 leaves the unread
        // set at {20}.
        const MessageEntity sameSecondOlder = directMessage(19, t0, ann, {me, ann});
        QTest::newRow("same second, older id: kept") << start << sameSecondOlder << false << false << start;

        const MessageEntity sameSecondNewer = directMessage(21, t0, ann, {me, ann});
        QTest::newRow("same second, newer id: advances")
            << start << sameSecondNewer << false << false
            << row(500, ChatType::direct, "Ann Lee", "https://x/ann@x", sameSecondNewer, {20}, std::nullopt,
                   QList<qint64>{1, 2});

        // A message 60 seconds later from someone else changes title, avatar, last message and
        // unread set in one call. The direct message ids stay {1, 2} although the recipients are
        // now 1 and 3, so the update does not take them from the message.
        MessageEntity newer = directMessage(22, t0 + 60, bob, {me, bob}, std::nullopt);
        newer.avatarUrl = "https://x/new-avatar";
        QTest::newRow("newer unread of another user: all at once")
            << start << newer << false << false
            << row(500, ChatType::direct, "Bob Stone", "https://x/new-avatar", newer, {20, 22}, std::nullopt,
                   QList<qint64>{1, 2});

        // This message has no flags and would count as unread, but isMine keeps it out of the set
        // and leaves title and avatar alone. Just the last message fields advance.
        const MessageEntity ownNewer = directMessage(23, t0 + 60, me, {me, ann}, std::nullopt);
        QTest::newRow("own message: no title, avatar or unread change")
            << start << ownNewer << true << false
            << row(500, ChatType::direct, "Ann Lee", "https://x/ann@x", ownNewer, {20}, std::nullopt,
                   QList<qint64>{1, 2});

        // Both time and id are behind the start row, so force alone lets message 5 become the last
        // one. The unread set still holds 20.
        const MessageEntity older = directMessage(5, t0 - 600, ann, {me, ann});
        QTest::newRow("forced with an older message")
            << start << older << false << true
            << row(500, ChatType::direct, "Ann Lee", "https://x/ann@x", older, {20}, std::nullopt,
                   QList<qint64>{1, 2});

        // The same unread message arriving twice must not list id 20 twice or change the row.
        const MessageEntity duplicate = directMessage(20, t0, ann, {me, ann}, QList<QString>{});
        QTest::newRow("duplicate unread id") << start << duplicate << false << false << start;
    }
    void updateLastMessage()
    {
        QFETCH(ChatEntity, start);
        QFETCH(MessageEntity, message);
        QFETCH(bool, isMine);
        QFETCH(bool, force);
        QFETCH(ChatEntity, expected);
        const ChatEntity before = start;
        ChatEntity result = start.updateLastMessage(message, isMine, force);
        // Expected rows from row() have no first unread id, whereas the start row has 20, so it is
        // copied over before comparing.
        expected.firstUnreadMessageId = start.firstUnreadMessageId;  // never touched here
        compareRows(result, expected);
        // The receiver, its unread set included, is unchanged.
        QVERIFY(start.unreadMessages.sameOrder(before.unreadMessages));
        QCOMPARE(start.lastMessageId, before.lastMessageId);
    }

    void copyWithAndEquality()
    {
        const ChatEntity chat = ChatEntity::createChatFromMessage(directMessage(30, t0, ann, {me, ann}, std::nullopt));
        QCOMPARE(chat.firstUnreadMessageId, 30);

        // An empty optional in copyWith means "keep the value", so emptying the first unread id
        // takes the special value from clearFirstUnread().
        const ChatEntity cleared = chat.copyWith({.firstUnreadMessageId = ChatEntity::clearFirstUnread()});
        QVERIFY(!cleared.firstUnreadMessageId.has_value());
        QCOMPARE(cleared, chat);  // the first unread id takes no part in equality
        QCOMPARE(qHash(cleared), qHash(chat));

        // Passing an empty avatar and leaving out the first unread id both keep what the chat had.
        // The pinned flag does count in equality, hence the two chats differ.
        const ChatEntity kept = chat.copyWith({.avatarUrl = std::nullopt, .isPinned = true});
        QCOMPARE(kept.avatarUrl, chat.avatarUrl);
        QCOMPARE(kept.firstUnreadMessageId, 30);
        QVERIFY(kept.isPinned);
        QVERIFY(kept != chat);

        const ChatEntity moved = chat.copyWith({.firstUnreadMessageId = std::optional<qint64>(44)});
        QCOMPARE(moved.firstUnreadMessageId, 44);
        QVERIFY(chat.copyWith({.topics = QList<TopicEntity>{TopicEntity::newTopic("a")}}) != chat);
    }

    void backgroundColor_data()
    {
        QTest::addColumn<std::optional<QString>>("colorString");
        // QColor::name() writes lower-case hex digits, so "#53B175" is expected back as "#53b175".
        // Text that is no colour gives an absent value, not a black one.
        QTest::addColumn<QString>("expected");  // empty: absent
        QTest::newRow("absent") << std::optional<QString>() << "";
        QTest::newRow("hex") << std::optional<QString>("#53B175") << "#53b175";
        QTest::newRow("unparsable") << std::optional<QString>("not a colour") << "";
    }
    void backgroundColor()
    {
        QFETCH(std::optional<QString>, colorString);
        QFETCH(QString, expected);
        const ChatEntity chat = ChatEntity::createChatFromMessage(streamMessage(1, t0, ann))
                                    .copyWith({.colorString = colorString});
        const std::optional<QColor> color = chat.backgroundColor();
        QCOMPARE(color ? color->name() : QString(), expected);
    }
};

QTEST_GUILESS_MAIN(TestChatEntity)
#include "tst_chat_entity.moc"
