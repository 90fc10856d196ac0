#include "features/messenger/pinned_edit_model.h"
#include "stated_holder.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

ChatEntity channel(qint64 chatId, int topics, qint64 date = 100)
{
    ChatEntity chat;
    chat.chatId = chatId;
    chat.type = ChatType::channel;
    chat.channelId = chatId;
    chat.displayTitle = QStringLiteral("channel %1").arg(chatId);
    chat.lastMessageDate = QDateTime::fromSecsSinceEpoch(date);
    if (topics >= 0) {
        QList<TopicEntity> list;
        // Held oldest first: the rows show them newest first.
        for (int t = 0; t < topics; ++t) {
            TopicEntity topic = TopicEntity::newTopic(QStringLiteral("t%1").arg(t));
            topic.maxId = t;
            list.append(topic);
        }
        chat.topics = list;
    }
    return chat;
}

// The rows as "kind:title" for chats and topics, "more"/"less" for the button.
QStringList shown(const ChatListModel& model)
{
    QStringList rows;
    for (const ShownChat& row : model.rows()) {
        switch (row.kind) {
        case ChatListRowKind::chat: rows << row.title; break;
        case ChatListRowKind::topic: rows << "#" + row.topicName; break;
        case ChatListRowKind::topicPlaceholder: rows << "placeholder"; break;
        case ChatListRowKind::showMore: rows << (row.showAllTopics ? "less" : "more"); break;
        }
    }
    return rows;
}

PinnedChatEntity pin(qint64 chatId, std::optional<qint64> order)
{
    PinnedChatEntity entity;
    entity.id = QStringLiteral("item-%1").arg(chatId);
    entity.chatId = chatId;
    entity.orderIndex = order;
    return entity;
}

} // namespace

class TstChatListRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void topicRows_data()
    {
        QTest::addColumn<int>("topics");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("last");
        QTest::newRow("absent: four placeholders") << -1 << false << 5 << "placeholder";
        QTest::newRow("none") << 0 << false << 1 << "channel 1";
        QTest::newRow("ten, no button") << 10 << false << 11 << "#t0";
        QTest::newRow("eleven: ten and show more") << 11 << false << 12 << "more";
        QTest::newRow("eleven, all shown: show less") << 11 << true << 13 << "less";
        QTest::newRow("thousands stay ten rows") << 3000 << false << 12 << "more";
    }

    void topicRows()
    {
        QFETCH(int, topics);
        QFETCH(bool, showAll);
        QFETCH(int, rows);
        QFETCH(QString, last);
        StatedHolder holder;
        ChatListModel& model = *holder.chatList();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        MessengerState state;
        state.chats = {channel(1, topics)};
        holder.put(state);
        model.toggleExpanded(1);
        if (showAll)
            model.toggleShowAllTopics(1);
        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(shown(model).last(), last);
        if (topics > 1)
            QCOMPARE(shown(model)[1], QStringLiteral("#t%1").arg(topics - 1));  // highest message id first
        // The narrow layout has no topic rows.
        model.setTopicRows(false);
        QCOMPARE(model.rowCount(), 1);
    }

    // The row state lives by chat id: a folded list keeps "show all" for the
    // next unfolding, clearing the selection folds every row, and the entry
    // leaves with its chat.
    void rowStateFollowsTheChat()
    {
        StatedHolder holder;
        ChatListModel& model = *holder.chatList();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        MessengerState state;
        state.chats = {channel(1, 12, 300), channel(2, 3, 200)};
        holder.put(state);
        model.toggleExpanded(1);
        model.toggleShowAllTopics(1);
        model.toggleExpanded(2);
        QCOMPARE(model.rowCount(), 1 + 12 + 1 + 1 + 3);
        model.toggleExpanded(1);
        model.toggleExpanded(1);
        QCOMPARE(shown(model)[13], QStringLiteral("less"));

        holder.selectChat(state.chats[1]);
        holder.unselectChat();
        QCOMPARE(shown(model), (QStringList{"channel 1", "channel 2"}));
        QVERIFY(model.rowState(1).showAllTopics);

        state.chats = {channel(2, 3, 200)};
        holder.put(state);
        QCOMPARE(model.rowState(1), ChatRowState{});
        state.chats = {channel(1, 12, 300), channel(2, 3, 200)};
        holder.put(state);
        model.toggleExpanded(1);
        QCOMPARE(shown(model).last(), QStringLiteral("channel 2"));
        QCOMPARE(shown(model)[11], QStringLiteral("more"));
        QCOMPARE(resets.size(), 0);
    }

    // Dragging in the pin-order edit list, as the pinned section reports drops.
    void pinnedEdit_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<qint64>>("order");
        QTest::newRow("first below the third") << 0 << 3 << QList<qint64>{2, 3, 1};
        QTest::newRow("third to the top") << 2 << 0 << QList<qint64>{3, 1, 2};
        QTest::newRow("onto itself") << 1 << 1 << QList<qint64>{1, 2, 3};
    }

    void pinnedEdit()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<qint64>, order);
        StatedHolder holder;
        PinnedEditModel& model = *holder.pinnedEdit();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        MessengerState state;
        // Chat 4 is pinned but not shown; chat 5 is shown and not pinned.
        state.chats = {channel(3, -1), channel(5, -1), channel(1, -1), channel(2, -1)};
        state.pinnedChats = {pin(2, 1), pin(1, 0), pin(3, std::nullopt), pin(4, 2)};
        holder.put(state);
        model.begin();
        QList<qint64> ids;
        for (const PinnedEditRow& row : model.rows())
            ids << row.chatId;
        QCOMPARE(ids, (QList<qint64>{1, 2, 3}));

        model.move(from, to);
        ids.clear();
        for (const PinnedEditRow& row : model.rows())
            ids << row.chatId;
        QCOMPARE(ids, order);
        QList<PinnedChatOrderUpdate> expected;
        for (qsizetype i = 0; i < order.size(); ++i)
            expected.append({QStringLiteral("item-%1").arg(order[i]), qint64(i)});
        QCOMPARE(model.updates(), expected);
    }

    void pinnedEditWithoutRecords()
    {
        QList<ChatEntity> chats{channel(1, -1), channel(2, -1)};
        chats[1].isPinned = true;
        const QList<ChatEntity> edit = PinnedEditModel::pinnedChatsForEdit(chats, {});
        QCOMPARE(edit.size(), 1);
        QCOMPARE(edit.first().chatId, 2);
        QVERIFY(PinnedEditModel::buildPinnedOrderUpdates(edit, {}).isEmpty());
    }
};

QTEST_MAIN(TstChatListRows)
#include "tst_chat_list_rows.moc"
