/*
 * Drives the chat list through 10000 random steps and checks after each one that the incrementally
 * updated rows equal rows flattened afresh from the holder's state. The walk builds a starting
 * state, then emits hub events or acts on the holder and its model, and reports what the step
 * allows the test to demand. Steps that sort must leave the chats in sorted order, and a message
 * for a chat already listed may touch only that chat's rows. The walk keeps its own message ids,
 * clock and a mark for chats that a deletion may have left out of order, so its steps depend on
 * those before them.
 */
#include "core/config/app_constants.h"
#include "message_builders.h"
#include "stated_holder.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace mb = message_builders;

namespace {

constexpr qint64 organization = 1;
// Starting messages use streams 1 to 8 and partners 2 to 25. Later ones may now and then reach
// stream 12 or partner 31, so that conversations without a row turn up during the walk.
constexpr int channels = 8;
constexpr int partners = 24;

// The rows a fresh flattening of the state gives.
QList<ShownChat> flattened(const MessengerState& state, const ChatListModel& model)
{
    // The unfolding state comes from the model itself, so the comparison proves the rows right for
    // that state, not that a toggle changed it.
    QList<ShownChat> rows;
    for (const ChatEntity& chat : state.visibleChats())
        rows += ChatListModel::chatRows(chat, model.rowState(chat.chatId), model.topicRows());
    return rows;
}

QList<qint64> idsOf(const QList<ChatEntity>& chats)
{
    QList<qint64> ids;
    for (const ChatEntity& chat : chats)
        ids.append(chat.chatId);
    return ids;
}

// A random walk over the holder: events of both organizations, searches,
// folders, pins, unfolding and selection.
class Walk {
public:
    // Holds references only: both objects must outlive the walk, and the holder must listen to
    // this same hub or the emitted events would not reach it.
    Walk(StatedHolder& holder, MultiPollingService& hub) : m_holder(holder), m_hub(hub) {}

    // Makes the next message, with a higher id than the ones before and a time that never goes
    // back. With `loadedChat` false the stream or partner is drawn from the wider range, which may
    // still hit a conversation that has a row.
    MessagePtr message(bool loadedChat)
    {
        const qint64 id = ++m_nextId;
        // Adds 0, 1 or 2, so neighbouring messages can share a timestamp and the order has to be
        // settled by something else.
        const qint64 timestamp = (m_clock += m_random.bounded(3));  // ties now and then
        const bool read = m_random.bounded(3) == 0;
        const qint64 sender = m_random.bounded(5) == 0 ? mb::selfId : 2 + m_random.bounded(partners);
        if (m_random.bounded(2) == 0) {
            const qint64 stream = 1 + m_random.bounded(loadedChat ? channels : channels + 4);
            return mb::channel(id, stream, sender, timestamp, read, QStringLiteral("t%1").arg(m_random.bounded(14)));
        }
        // A direct message comes from the user or from the partner, so a drawn sender other than
        // the user is replaced by the partner, keeping the sender among the recipients.
        const qint64 partner = 2 + m_random.bounded(loadedChat ? partners : partners + 6);
        return mb::direct(id, {mb::selfId, partner}, sender == mb::selfId ? mb::selfId : partner, timestamp, read);
    }

    // Builds the state in order of need: the subscriptions and messages must be there before the
    // fold that makes the chats, and the folders are filled from the finished chats.
    MessengerState start()
    {
        MessengerState state;
        UserEntity self;
        self.userId = mb::selfId;
        state.selfUser = self;
        // All twelve streams are subscribed, also the four without starting messages; streams 3,
        // 6, 9 and 12 start muted.
        for (int s = 1; s <= channels + 4; ++s)
            state.subscribedChannels.append(mb::subscription(s, "#445566", s % 3 == 0));
        for (int i = 0; i < 150; ++i)
            state.messages.append(message(true));
        foldMessages(state, mb::selfId);
        for (ChatEntity& chat : state.chats) {
            // Only streams 1 to 3 start with loaded topics, t0 to t12. Messages also use t13, so a
            // topic missing from a loaded list can arrive.
            if (chat.channelId && *chat.channelId <= 3) {
                QList<TopicEntity> topics;
                for (int t = 0; t < 13; ++t) {
                    TopicEntity topic = TopicEntity::newTopic(QStringLiteral("t%1").arg(t));
                    topic.maxId = t * 3;
                    topics.append(topic);
                }
                chat.topics = topics;
            }
        }
        // The walk's order checks assume a sorted start; there are no pins yet.
        state.chats = ChatOrder::sorted(state.chats, {}, {});
        FolderEntity all;
        all.uuid = "all";
        all.systemType = FolderSystemType::all;
        state.folders = {all};
        for (int f = 1; f <= 2; ++f) {
            FolderEntity folder;
            folder.uuid = QStringLiteral("f%1").arg(f);
            folder.systemType = FolderSystemType::created;
            for (const ChatEntity& chat : state.chats) {
                // Folder f1 takes the even chat ids and f2 the odd ones, and multiples of 5 go
                // into both: 1002 is in f1 only, 1005 in f1 and f2. Switching folders thus both
                // removes and keeps rows.
                if (chat.chatId % 2 == f - 1 || chat.chatId % 5 == 0)
                    folder.folderItems.insert(chat.chatId);
            }
            state.folders.append(folder);
        }
        return state;
    }

    qint64 loadedId()
    {
        const QList<MessagePtr>& messages = m_holder.state().messages;
        // With no messages left it falls back to id 1, so callers always get an id to send.
        return messages.isEmpty() ? 1 : messages[m_random.bounded(int(messages.size()))]->id;
    }

    qint64 shownChat()
    {
        const QList<ChatEntity> chats = m_holder.state().visibleChats();
        // Draws from the chats visible under the current folder and search. Zero means there is
        // none, and callers test for it.
        return chats.isEmpty() ? 0 : chats[m_random.bounded(int(chats.size()))].chatId;
    }

    template <typename T>
    std::shared_ptr<T> event()
    {
        auto entity = std::make_shared<T>();
        // About one event in four belongs to organization 2, so the walk also covers events
        // outside the selected organization.
        entity->organizationId = m_random.bounded(4) == 0 ? 2 : organization;
        return entity;
    }

    // One step; returns the chat of a message event into an existing chat of
    // the selected organization, and whether the step sorts.
    std::pair<std::optional<qint64>, bool> step()
    {
        const int kind = m_random.bounded(100);
        if (kind < 40) {
            auto e = event<MessageEventEntity>();
            // One message in twenty is drawn from the wider range and may open a new conversation.
            e->message = *message(m_random.bounded(20) != 0);
            e->flags = e->message.flags.value_or(QList<QString>());
            // A deletion may have left another chat out of place since the
            // last sort; this event places it too.
            const bool existing = m_holder.hasChat(e->message.recipientId) && e->organizationId == organization
                && !m_redated;
            // Whether the chat exists is settled above, before the emission, because the event
            // itself may create the row.
            const qint64 chatId = e->message.recipientId;
            Q_EMIT m_hub.messageEvent(e);
            // An event of the selected organization sorts the chats, which puts any chat displaced
            // by a deletion back in place.
            if (e->organizationId == organization)
                m_redated = false;
            return {existing ? std::optional<qint64>(chatId) : std::nullopt, e->organizationId == organization};
        }
        if (kind < 55) {
            auto e = event<UpdateMessageFlagsEventEntity>();
            e->op = m_random.bounded(3) == 0 ? UpdateMessageFlagsOp::remove : UpdateMessageFlagsOp::add;
            e->flag = m_random.bounded(4) == 0 ? MessageFlag::starred : MessageFlag::read;
            e->all = m_random.bounded(50) == 0;
            // Counts down to zero inclusive, giving one to four ids, and the same id may be drawn
            // twice.
            for (int i = m_random.bounded(4); i >= 0; --i)
                e->messages.append(loadedId());
            Q_EMIT m_hub.messageFlagsEvent(e);
        } else if (kind < 63) {
            auto e = event<DeleteMessageEventEntity>();
            // One deletion in ten names an id beyond any handed out so far, so a deletion of an
            // unknown message is covered too.
            e->messageId = m_random.bounded(10) == 0 ? m_nextId + 100 : loadedId();
            // Marked even when the id was unknown. That errs on the careful side: the next message
            // event merely skips the check that it touched a single chat.
            m_redated = m_redated || e->organizationId == organization;
            Q_EMIT m_hub.deleteMessageEvent(e);
        } else if (kind < 70) {
            auto e = event<UpdateMessageEventEntity>();
            e->messageId = loadedId();
            e->renderedContent = QStringLiteral("<p>edit %1</p>").arg(m_random.bounded(1000));
            Q_EMIT m_hub.updateMessageEvent(e);
        } else if (kind < 76) {
            auto e = event<SubscriptionEventEntity>();
            e->op = SubscriptionOp::update;
            e->property = SubscriptionProperty::isMuted;
            e->streamId = 1 + m_random.bounded(channels + 4);
            e->value = m_random.bounded(2) == 0;
            Q_EMIT m_hub.subscriptionEvent(e);
            // A channel's chat id is 1000 plus its stream id. The mark is lifted only when the
            // muted stream has a chat here; for stream 9 without a row it stays as it was.
            if (e->organizationId == organization && m_holder.state().chats.size() > 0)
                m_redated = m_redated && !m_holder.hasChat(1000 + e->streamId);
            return {std::nullopt, e->organizationId == organization};
        } else if (kind < 80) {
            auto e = event<UserTopicEventEntity>();
            e->streamId = 1 + m_random.bounded(channels);
            e->topicName = QStringLiteral("t%1").arg(m_random.bounded(14));
            e->visibilityPolicy = m_random.bounded(2) == 0 ? TopicVisibilityPolicy::muted : TopicVisibilityPolicy::none;
            Q_EMIT m_hub.userTopicEvent(e);
        } else if (kind < 84) {
            static const QStringList queries{"", "", "channel 1", "user 1", "u", "channel"};
            m_holder.searchChats(queries[m_random.bounded(int(queries.size()))]);
        } else if (kind < 87) {
            MessengerState next = m_holder.state();
            next.selectedFolderIndex = m_random.bounded(3);
            if (next.selectedFolderIndex > 0)
                next.filteredChatIds = next.folders[next.selectedFolderIndex].folderItems;
            else
                next.filteredChatIds.reset();
            // The search result is a list of its own, taken from the folder's chats. It has to be
            // recomputed after the folder filter is set, or the rows would still show matches from
            // the previous folder.
            if (!m_holder.searchQuery().isEmpty())
                next.filteredChats = ChatOrder::search(next.folderChats(), m_holder.searchQuery());
            m_holder.put(next);
        } else if (kind < 90) {
            // Pins as a reload brings them, then the sort.
            MessengerState next = m_holder.state();
            // Removes a pin in about a third of the draws if there is one, otherwise pins a
            // visible chat. Order indexes run from 0 to 2, so pins can tie, and a chat may be
            // pinned more than once.
            if (m_random.bounded(3) == 0 && !next.pinnedChats.isEmpty()) {
                next.pinnedChats.removeAt(m_random.bounded(int(next.pinnedChats.size())));
            } else if (const qint64 chatId = shownChat()) {
                PinnedChatEntity pin;
                pin.id = QStringLiteral("item%1").arg(chatId);
                pin.chatId = chatId;
                pin.orderIndex = m_random.bounded(3);
                next.pinnedChats.append(pin);
            }
            // Sorting comes before the search, which then picks its matches from the newly ordered
            // list.
            next.chats = ChatOrder::sorted(next.chats, next.pinnedChats, {});
            if (!m_holder.searchQuery().isEmpty())
                next.filteredChats = ChatOrder::search(next.folderChats(), m_holder.searchQuery());
            m_holder.put(next);
            m_redated = false;
            return {std::nullopt, true};
        } else if (kind < 96) {
            if (const qint64 chatId = shownChat())
                m_holder.chatList()->toggleExpanded(double(chatId));
        } else if (kind < 98) {
            if (const qint64 chatId = shownChat())
                m_holder.chatList()->toggleShowAllTopics(double(chatId));
        } else if (kind < 99) {
            // Takes the first of all chats, not of the visible ones, so the selected chat may be
            // hidden by a folder or a search.
            if (!m_holder.state().chats.isEmpty())
                m_holder.selectChat(m_holder.state().chats.first());
        } else {
            m_holder.unselectChat();
        }
        // These steps promise no order and name no chat, so only the comparison with the fresh
        // rows applies to them.
        return {std::nullopt, false};
    }

private:
    StatedHolder& m_holder;
    MultiPollingService& m_hub;
    // The fixed seed repeats the same walk on every run, so a reported step number can be reached
    // again.
    QRandomGenerator m_random{20261215};
    qint64 m_nextId = 0;
    qint64 m_clock = 1000;
    // True while a deletion may have left a chat out of place. The next sort may then move that
    // chat as well, so a message event cannot be held to moving only its own.
    bool m_redated = false;
};

} // namespace

class TstChatListRandom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void randomWalkKeepsTheRowsOfAFreshFlattening()
    {
        // Selected before the holder is made and cleared at the end, because this setting lives
        // outside the objects of the test.
        AppConstants::setSelectedOrganizationId(organization);
        auto hub = bareHub();
        StatedHolder holder(hub);
        ChatListModel& model = *holder.chatList();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        Walk walk(holder, *hub);
        // Put before the spies are attached, so the first fill does not count as a reset or an
        // insertion.
        holder.put(walk.start());
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // The moved rows as (chat, whether it is the chat's own row), seen before each move.
        QList<std::pair<qint64, bool>> movedRows;
        connect(&model, &QAbstractItemModel::rowsAboutToBeMoved, this,
                [&](const QModelIndex&, int first, int) {
                    // Read while the rows still have their old positions; after the move, `first`
                    // could point to another chat's row. Only the first row of a moved block is
                    // recorded, which tells a chat's own row from a topic row.
                    movedRows.append({model.rows()[first].chatId, model.rows()[first].kind == ChatListRowKind::chat});
                });
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

        for (int step = 0; step < 10000; ++step) {
            // The records are emptied for each step so that they describe that step alone. The
            // reset spy is left to add up over the whole walk.
            movedRows.clear();
            changes.clear();
            inserts.clear();
            // No event loop runs between a step and its checks, so the holder and the model must
            // have finished their work when the step returns.
            const auto [messageChat, sorts] = walk.step();
            const MessengerState& state = holder.state();
            QVERIFY2(model.rows() == flattened(state, model), qPrintable(QStringLiteral("step %1").arg(step)));
            // Sorting an already sorted list must change nothing, so the ids are compared with
            // those of a second sort.
            if (sorts)
                QCOMPARE(idsOf(state.chats), idsOf(ChatOrder::sorted(state.chats, state.pinnedChats, {})));
            // The stricter checks need a chat that was listed before the event: a new conversation
            // has to insert rows of its own.
            if (!messageChat)
                continue;
            // One move of the chat's rows at most; its topic rows may reorder within them.
            QVERIFY2(std::count(movedRows.cbegin(), movedRows.cend(), std::make_pair(*messageChat, true)) <= 1,
                     qPrintable(QStringLiteral("step %1").arg(step)));
            // Covers topic rows as well: whatever moves must belong to the chat that got the
            // message.
            for (const auto& [chatId, isChat] : std::as_const(movedRows))
                QCOMPARE(chatId, *messageChat);
            for (const QList<QVariant>& change : std::as_const(changes)) {
                // The changed range includes both its ends, so a range reaching into a
                // neighbouring chat fails here.
                for (int row = change[0].toModelIndex().row(); row <= change[1].toModelIndex().row(); ++row)
                    QCOMPARE(model.rows()[row].chatId, *messageChat);
            }
            for (const QList<QVariant>& insert : std::as_const(inserts)) {
                // The signal carries the parent first, so the first and last inserted rows are
                // arguments 1 and 2.
                for (int row = insert[1].toInt(); row <= insert[2].toInt(); ++row)
                    QCOMPARE(model.rows()[row].chatId, *messageChat);
            }
        }
        // Searches, folder switches and sorts during the walk must all be told as row changes,
        // without a single reset.
        QCOMPARE(resets.size(), 0);
        AppConstants::setSelectedOrganizationId(std::nullopt);
    }
};

QTEST_MAIN(TstChatListRandom)
#include "tst_chat_list_random.moc"
