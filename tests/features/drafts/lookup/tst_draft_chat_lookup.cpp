/*
 * Checks how findChatForDraft() picks the chat a draft belongs to. A direct draft matches the chat
 * whose members are its recipients plus the own id, compared as a set; a channel draft matches the
 * first chat with its channel id. Each row runs one draft over the same chatList() and compares
 * the chat id, with -1 for no match.
 */
#include "features/drafts/draft_chat_lookup.h"

#include <QtTest>

namespace {

constexpr qint64 kOwn = 7;

// The size is read before the move, which leaves the list unspecified. It counts repeated ids too.
ChatEntity direct(qint64 chatId, QList<qint64> members)
{
    ChatEntity chat;
    chat.chatId = chatId;
    chat.type = members.size() > 2 ? ChatType::groupDirect : ChatType::direct;
    chat.dmIds = std::move(members);
    return chat;
}

ChatEntity channel(qint64 chatId, qint64 channelId)
{
    ChatEntity chat;
    chat.chatId = chatId;
    chat.channelId = channelId;
    return chat;
}

DraftEntity draft(DraftType type, QList<qint64> to, QString topic = {})
{
    DraftEntity made;
    made.id = 1;
    made.type = type;
    made.to = std::move(to);
    made.topic = std::move(topic);
    return made;
}

// A channel whose id equals a user's, and direct chats in an order that
// puts near misses first.
QList<ChatEntity> chatList()
{
    // Chat 102 names user 5 twice, so it is found only if members are compared as a set. Chat 106
    // holds {5, 9} without the own id and must not be taken for a draft to 5 and 9.
    return {channel(100, 5),
            direct(101, {5, kOwn}),
            direct(102, {kOwn, 9, 5, 5}),
            direct(103, {kOwn}),
            channel(104, 9),
            channel(105, 9),
            direct(106, {5, 9}),
            {}};
}

} // namespace

// Makes DraftEntity known to QVariant, which carries it through the test-data columns; the macro
// belongs at global scope.
Q_DECLARE_METATYPE(DraftEntity)

class TestDraftChatLookup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<DraftEntity>("draft");
        QTest::addColumn<qint64>("ownId");
        QTest::addColumn<qint64>("chatId");  // -1: none
        QTest::newRow("5 and 9 find {5, 9, own}") << draft(DraftType::private_, {9, 5}) << kOwn << 102LL;
        QTest::newRow("5 finds {5, own}") << draft(DraftType::private_, {5}) << kOwn << 101LL;
        QTest::newRow("self draft") << draft(DraftType::private_, {kOwn}) << kOwn << 103LL;
        // With no own user, the recipients {5, 9} equal the members of chat 106 exactly, and still
        // nothing may be found.
        QTest::newRow("no user gives -1") << draft(DraftType::private_, {5, 9}) << -1LL << -1LL;
        QTest::newRow("missing members") << draft(DraftType::private_, {8}) << kOwn << -1LL;
        QTest::newRow("channel, the first of it") << draft(DraftType::stream, {9}, QStringLiteral("t")) << kOwn
                                                  << 104LL;
        // Chat 100 is channel 5 and chat 101 is with user 5: the draft's type decides which list
        // of ids counts.
        QTest::newRow("channel id equal to a user id") << draft(DraftType::stream, {5}) << kOwn << 100LL;
        QTest::newRow("missing channel") << draft(DraftType::stream, {42}) << kOwn << -1LL;
        // An empty recipient list has no channel id to read and must simply give no match.
        QTest::newRow("channel draft without a recipient") << draft(DraftType::stream, {}) << kOwn << -1LL;
    }
    void lookup()
    {
        QFETCH(DraftEntity, draft);
        QFETCH(qint64, ownId);
        QFETCH(qint64, chatId);
        const std::optional<ChatEntity> found = findChatForDraft(draft, chatList(), ownId);
        QCOMPARE(found ? found->chatId : -1, chatId);
    }

    void emptyChatList()
    {
        QVERIFY(!findChatForDraft(draft(DraftType::private_, {5}), {}, kOwn));
    }
};

QTEST_GUILESS_MAIN(TestDraftChatLookup)
#include "tst_draft_chat_lookup.moc"
