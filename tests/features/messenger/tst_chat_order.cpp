#include "features/messenger/chat_order.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <vector>

namespace {

// A row dated `minute` minutes into the day, with one unread id when `unread`.
ChatEntity row(qint64 chatId, ChatType type, int minute, bool unread = false, bool muted = false)
{
    ChatEntity chat;
    chat.chatId = chatId;
    chat.type = type;
    chat.displayTitle = QStringLiteral("chat %1").arg(chatId);
    chat.lastMessageDate = QDateTime::fromSecsSinceEpoch(1700000000 + minute * 60);
    if (unread)
        chat.unreadMessages.insert(chatId * 100);
    chat.isMuted = muted;
    if (type == ChatType::channel)
        chat.channelId = chatId;
    return chat;
}

PinnedChatEntity pin(qint64 chatId, std::optional<qint64> orderIndex, std::optional<int> updatedMinute = std::nullopt)
{
    PinnedChatEntity entity;
    entity.id = QStringLiteral("item-%1").arg(chatId);
    entity.chatId = chatId;
    entity.orderIndex = orderIndex;
    entity.pinnedAt = QDateTime::fromSecsSinceEpoch(1700000000);
    if (updatedMinute)
        entity.updatedAt = QDateTime::fromSecsSinceEpoch(1700000000 + *updatedMinute * 60);
    return entity;
}

QList<qint64> idsOf(const QList<ChatEntity>& chats)
{
    QList<qint64> ids;
    for (const ChatEntity& chat : chats)
        ids << chat.chatId;
    return ids;
}

constexpr auto channel = ChatType::channel;
constexpr auto direct = ChatType::direct;
constexpr auto group = ChatType::groupDirect;

} // namespace

Q_DECLARE_METATYPE(ChatSortPreferences)

class TestChatOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void order_data()
    {
        QTest::addColumn<QList<ChatEntity>>("chats");
        QTest::addColumn<QList<PinnedChatEntity>>("pins");
        QTest::addColumn<ChatSortPreferences>("preferences");
        QTest::addColumn<QList<qint64>>("expected");
        const ChatSortPreferences off{false, false};
        const ChatSortPreferences personal{true, false};
        const ChatSortPreferences unmuted{false, true};

        QTest::newRow("pinned on top whatever their dates, index 0 before 1, no index last")
            << QList{row(1, channel, 90), row(2, direct, 10), row(3, channel, 20), row(4, direct, 30)}
            << QList{pin(4, std::nullopt), pin(2, 1), pin(3, 0)} << off << QList<qint64>{3, 2, 4, 1};
        QTest::newRow("equal indexes: newer update first, then newer message")
            << QList{row(1, channel, 10), row(2, channel, 20), row(3, channel, 30)}
            << QList{pin(1, 5, 2), pin(2, 5, 1), pin(3, 5, 1)} << off << QList<qint64>{1, 3, 2};
        QTest::newRow("absent update time counts as the epoch")
            << QList{row(1, channel, 50), row(2, channel, 10)} << QList{pin(1, std::nullopt), pin(2, std::nullopt, 1)}
            << off << QList<qint64>{2, 1};
        QTest::newRow("a later record of a chat replaces the earlier one")
            << QList{row(1, channel, 10), row(2, channel, 20)} << QList{pin(1, 9), pin(2, 1), pin(1, 0)} << off
            << QList<qint64>{1, 2};
        QTest::newRow("both preferences off: date alone, unread or not")
            << QList{row(1, direct, 10, true), row(2, channel, 30), row(3, channel, 20, true, true), row(4, group, 40)}
            << QList<PinnedChatEntity>{} << off << QList<qint64>{4, 2, 3, 1};
        QTest::newRow("personal first: unread direct before a newer unread channel")
            << QList{row(1, channel, 50, true), row(2, direct, 10, true), row(3, group, 5, true)}
            << QList<PinnedChatEntity>{} << personal << QList<qint64>{2, 3, 1};
        QTest::newRow("personal first: a read direct chat is placed by date")
            << QList{row(1, channel, 50, true), row(2, direct, 10), row(3, channel, 30)}
            << QList<PinnedChatEntity>{} << personal << QList<qint64>{1, 3, 2};
        QTest::newRow("unmuted first: of two unread channels the unmuted one")
            << QList{row(1, channel, 50, true, true), row(2, channel, 10, true)} << QList<PinnedChatEntity>{}
            << unmuted << QList<qint64>{2, 1};
        QTest::newRow("unmuted first: a muted unread and a read unmuted channel by date")
            << QList{row(1, channel, 10), row(2, channel, 50, true, true)} << QList<PinnedChatEntity>{} << unmuted
            << QList<qint64>{2, 1};
        QTest::newRow("unmuted first leaves direct chats to their dates")
            << QList{row(1, direct, 10, true), row(2, channel, 50, true, true)} << QList<PinnedChatEntity>{}
            << unmuted << QList<qint64>{2, 1};
        // Each preference is a key ahead of the date, also against read chats.
        QTest::newRow("personal first: an unread direct chat leads newer chats, read or not")
            << QList{row(1, channel, 20), row(2, direct, 10, true), row(3, channel, 30, true)}
            << QList<PinnedChatEntity>{} << personal << QList<qint64>{2, 3, 1};
        QTest::newRow("unmuted first: an unread unmuted channel leads newer chats, read or not")
            << QList{row(1, channel, 30), row(2, direct, 20, true), row(3, channel, 10, true)}
            << QList<PinnedChatEntity>{} << unmuted << QList<qint64>{3, 1, 2};
        QTest::newRow("both: unread personal, unread unmuted channels, then dates")
            << QList{row(1, channel, 50, true, true), row(2, channel, 10, true), row(3, direct, 5, true),
                     row(4, group, 60)}
            << QList<PinnedChatEntity>{} << ChatSortPreferences{true, true} << QList<qint64>{3, 2, 4, 1};
    }
    void order()
    {
        QFETCH(QList<ChatEntity>, chats);
        QFETCH(QList<PinnedChatEntity>, pins);
        QFETCH(ChatSortPreferences, preferences);
        QFETCH(QList<qint64>, expected);

        const QList<ChatEntity> sorted = ChatOrder::sorted(chats, pins, preferences);
        QCOMPARE(idsOf(sorted), expected);
        QSet<qint64> pinned;
        for (const PinnedChatEntity& record : pins)
            pinned.insert(record.chatId);
        for (const ChatEntity& chat : sorted)
            QCOMPARE(chat.isPinned, pinned.contains(chat.chatId));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("case and Latin") << QStringLiteral("ab") << QList<qint64>{1, 2};
        QTest::newRow("Cyrillic upper case") << QStringLiteral("ТЕСТ") << QList<qint64>{3};
        QTest::newRow("nothing") << QStringLiteral("zz") << QList<qint64>{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QList<qint64>, expected);
        QList<ChatEntity> chats{row(1, channel, 1), row(2, channel, 2), row(3, channel, 3), row(4, channel, 4)};
        chats[0].displayTitle = QStringLiteral("lab notes");
        chats[1].displayTitle = QStringLiteral("ABC");
        chats[2].displayTitle = QStringLiteral("тестовый");
        chats[3].displayTitle = QStringLiteral("general");
        QCOMPARE(idsOf(ChatOrder::search(chats, query)), expected);
    }

    // Under every choice of preferences the comparison of unpinned chats is
    // a strict weak order: never both ways, and no three chats in a cycle
    // (an unread direct chat, a newer read channel and a newer unread
    // channel once made one). A chat placed alone then lands where a sort would.
    void comparisonIsAnOrder_data()
    {
        QTest::addColumn<ChatSortPreferences>("preferences");
        QTest::newRow("off") << ChatSortPreferences{false, false};
        QTest::newRow("personal") << ChatSortPreferences{true, false};
        QTest::newRow("unmuted") << ChatSortPreferences{false, true};
        QTest::newRow("both") << ChatSortPreferences{true, true};
    }
    void comparisonIsAnOrder()
    {
        QFETCH(ChatSortPreferences, preferences);
        QList<ChatEntity> chats;
        for (ChatType type : {channel, direct, group})
            for (bool unread : {false, true})
                for (bool muted : {false, true})
                    for (int minute : {1, 2, 3})
                        chats.append(row(chats.size() + 1, type, minute, unread, muted && type == channel));
        const qsizetype n = chats.size();
        std::vector<bool> before(size_t(n * n));
        for (qsizetype a = 0; a < n; ++a)
            for (qsizetype b = 0; b < n; ++b)
                before[size_t(a * n + b)] = ChatOrder::goesBefore(chats[a], nullptr, chats[b], nullptr, preferences);
        const auto less = [&](qsizetype a, qsizetype b) { return bool(before[size_t(a * n + b)]); };
        for (qsizetype a = 0; a < n; ++a) {
            for (qsizetype b = 0; b < n; ++b) {
                QVERIFY(!(less(a, b) && less(b, a)));
                for (qsizetype c = 0; c < n; ++c) {
                    if (less(a, b) && less(b, c) && !less(a, c))
                        QFAIL(qPrintable(QStringLiteral("%1 < %2 < %3 but not %1 < %3")
                                             .arg(chats[a].chatId).arg(chats[b].chatId).arg(chats[c].chatId)));
                }
            }
        }
    }

    // Ties abound here (few dates): the sort still yields every chat once, pinned first.
    void randomizedPermutation()
    {
        QRandomGenerator random(20261214);
        QList<ChatEntity> chats;
        QList<PinnedChatEntity> pins;
        for (qint64 id = 1; id <= 10000; ++id) {
            const ChatType type = ChatType(random.bounded(3));
            // Few distinct minutes: many equal dates.
            chats.append(row(id, type, int(random.bounded(20)), random.bounded(2) == 0, random.bounded(3) == 0));
            if (random.bounded(50) == 0) {
                const std::optional<qint64> index =
                    random.bounded(3) == 0 ? std::nullopt : std::optional<qint64>(random.bounded(5));
                pins.append(pin(id, index, random.bounded(4) == 0 ? std::nullopt : std::optional<int>(random.bounded(3))));
            }
        }
        QSet<qint64> pinned;
        for (const PinnedChatEntity& record : pins)
            pinned.insert(record.chatId);

        const QList<ChatEntity> sorted = ChatOrder::sorted(chats, pins, ChatSortPreferences{true, true});
        QCOMPARE(sorted.size(), chats.size());
        QList<qint64> ids = idsOf(sorted);
        for (qsizetype i = 0; i < sorted.size(); ++i)
            QCOMPARE(sorted[i].isPinned, i < pinned.size());
        for (qsizetype i = 0; i < pinned.size(); ++i)
            QVERIFY(pinned.contains(ids[i]));
        std::sort(ids.begin(), ids.end());
        for (qsizetype i = 0; i < ids.size(); ++i)
            QCOMPARE(ids[i], qint64(i + 1));
    }

    void comparePinnedMeta()
    {
        const PinnedChatEntity withIndex = pin(1, 0);
        const PinnedChatEntity withoutIndex = pin(2, std::nullopt, 5);
        QVERIFY(ChatOrder::comparePinnedMeta(&withIndex, nullptr) < 0);
        QVERIFY(ChatOrder::comparePinnedMeta(nullptr, &withIndex) > 0);
        QCOMPARE(ChatOrder::comparePinnedMeta(nullptr, nullptr), 0);
        QVERIFY(ChatOrder::comparePinnedMeta(&withIndex, &withoutIndex) < 0);
        QCOMPARE(ChatOrder::comparePinnedMeta(&withIndex, &withIndex), 0);
    }
};

QTEST_GUILESS_MAIN(TestChatOrder)
#include "tst_chat_order.moc"
