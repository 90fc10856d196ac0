/*
 * Turns the holder's visible chats into one flat list, in which each chat owns a block of
 * neighbouring rows: its own row, then topic rows while it is unfolded. The blocks stand in the
 * same order as the rows, and a row number is the sum of the block sizes before it, so each change
 * to the rows is paired with the same change to the blocks before another number is worked out. A
 * change from the holder first updates row states and the open conversation, then removes, moves
 * and inserts whole blocks, and last rebuilds those whose content changed. While the order is
 * held, new content still comes in but chats and topics keep their places until the release.
 */
#include "features/messenger/chat_list_model.h"

#include "core/utils/spawn_guarded.h"
#include "features/messenger/chat_list_change.h"
#include "features/messenger/messenger_cubit.h"

#include <QPointer>
#include <QSet>
#include <algorithm>
#include <utility>

namespace {

// Below this many moved chats a reorder is told chat by chat; above it, and
// above half of the kept chats, it is a re-sort and the model starts anew.
constexpr qsizetype resortChats = 32;

// The row carries the chat's id and colour with the topic's own texts. The topic's highest message
// id stands in as the message id, which the preview is looked up by.
ShownChat topicRow(const ChatEntity& chat, const TopicEntity& topic, ChatListRowKind kind)
{
    ShownChat row;
    row.kind = kind;
    row.chatId = chat.chatId;
    row.topicName = topic.topicName;
    row.title = topic.topicName;
    row.senderName = topic.lastMessageSenderName;
    row.messageId = topic.maxId;
    row.previewHtml = topic.lastMessagePreview;
    row.unreadCount = int(topic.unreadMessages.size());
    row.color = chat.colorString.value_or(QString());
    row.isChannel = true;
    row.isMuted = chat.isMuted;
    row.topicMuted = topic.visibilityPolicy == TopicVisibilityPolicy::muted;
    return row;
}

} // namespace

ChatListModel::ChatListModel(MessengerCubit* holder, QObject* parent) : DiffingListModel(parent), m_holder(holder)
{
    connect(holder, &MessengerCubit::chatListChanged, this, &ChatListModel::follow);
    // Fills the list at once; the signal alone would leave it empty until the next change.
    follow(ChatListChange::everything());
}

QHash<int, QByteArray> ChatListModel::roleNames() const
{
    return {{ChatIdRole, "chatId"},         {TitleRole, "title"},
            {PreviewRole, "preview"},       {TimeRole, "time"},
            {UnreadCountRole, "unreadCount"}, {AvatarUrlRole, "avatarUrl"},
            {KindRole, "kind"},             {TopicNameRole, "topicName"},
            {SenderNameRole, "senderName"}, {ColorRole, "chatColor"},
            {IsChannelRole, "isChannel"},   {IsPinnedRole, "isPinned"},
            {IsMutedRole, "isMuted"},       {TopicMutedRole, "topicMuted"},
            {IsExpandedRole, "isExpanded"}, {ShowAllTopicsRole, "showAllTopics"},
            {IsPinningRole, "isPinning"},   {DraftRole, "draft"}};
}

// The letter keeps the kinds apart and the slash ends the number: without it, topic "2a" of chat 1
// and topic "a" of chat 12 would both give "t12a".
QString ChatListModel::keyOf(const ShownChat& row) const
{
    switch (row.kind) {
    case ChatListRowKind::chat: return QStringLiteral("c%1").arg(row.chatId);
    case ChatListRowKind::topic: return QStringLiteral("t%1/").arg(row.chatId) + row.topicName;
    case ChatListRowKind::topicPlaceholder: return QStringLiteral("p%1/").arg(row.chatId) + row.topicName;
    case ChatListRowKind::showMore: return QStringLiteral("m%1").arg(row.chatId);
    }
    return {};
}

QVariant ChatListModel::roleData(const ShownChat& row, int role) const
{
    switch (role) {
    case ChatIdRole: return row.chatId;
    case TitleRole: return row.title;
    case PreviewRole: return m_previews.styledText(row.messageId, row.previewHtml, m_mentionColor);
    case TimeRole: return row.time;
    case UnreadCountRole: return row.unreadCount;
    case AvatarUrlRole: return row.avatarUrl;
    case KindRole: return int(row.kind);
    case TopicNameRole: return row.topicName;
    case SenderNameRole: return row.senderName;
    case ColorRole: return row.color;
    case IsChannelRole: return row.isChannel;
    case IsPinnedRole: return row.isPinned;
    case IsMutedRole: return row.isMuted;
    case TopicMutedRole: return row.topicMuted;
    case IsExpandedRole: return row.isExpanded;
    case ShowAllTopicsRole: return row.showAllTopics;
    case IsPinningRole: return row.isPinning;
    case DraftRole: return row.draft;
    default: return {};
    }
}

// The preview is compared by message id and source text, which spares styling both versions. The
// mention colour is no part of a row, so setMentionColor announces that change itself.
QList<int> ChatListModel::changedRoles(const ShownChat& before, const ShownChat& after) const
{
    QList<int> roles;
    for (const int role : namedRoles()) {
        const bool differs = role == PreviewRole
                                 ? before.messageId != after.messageId || before.previewHtml != after.previewHtml
                                 : roleData(before, role) != roleData(after, role);
        if (differs)
            roles.append(role);
    }
    return roles;
}

// ---- rows of one chat

ShownChat ChatListModel::shownChat(const ChatEntity& chat)
{
    ShownChat row;
    row.chatId = chat.chatId;
    row.title = chat.displayTitle;
    row.senderName = chat.lastMessageSenderName;
    row.messageId = chat.lastMessageId;
    row.previewHtml = chat.lastMessagePreview;
    row.time = shownTime(chat.lastMessageDate);
    row.unreadCount = int(chat.unreadMessages.size());
    row.avatarUrl = chat.avatarUrl.value_or(QString());
    row.color = chat.colorString.value_or(QString());
    row.isChannel = chat.type == ChatType::channel;
    row.isPinned = chat.isPinned;
    row.isMuted = chat.isMuted;
    return row;
}

// The chat's own row comes first in the result even when nothing follows it; rowsOf relies on that
// when it sets the draft.
QList<ShownChat> ChatListModel::chatRows(const ChatEntity& chat, const ChatRowState& state, bool topicRows)
{
    ShownChat head = shownChat(chat);
    head.isExpanded = state.isExpanded;
    head.showAllTopics = state.showAllTopics;
    head.isPinning = state.isPinning;
    QList<ShownChat> rows{head};
    if (!topicRows || chat.type != ChatType::channel || !state.isExpanded)
        return rows;
    // Topics that were never loaded show placeholders, while a loaded but empty list adds no rows.
    if (!chat.topics) {
        for (int i = 0; i < placeholderTopics; ++i) {
            ShownChat placeholder = topicRow(chat, TopicEntity::fake(i), ChatListRowKind::topicPlaceholder);
            rows.append(placeholder);
        }
        return rows;
    }
    // Sorting pointers leaves the chat's topics as they are and copies none of them.
    QList<const TopicEntity*> sorted;
    sorted.reserve(chat.topics->size());
    for (const TopicEntity& topic : *chat.topics)
        sorted.append(&topic);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TopicEntity* a, const TopicEntity* b) { return a->maxId > b->maxId; });
    // With exactly shownTopics topics there is no button. With one more, the folded list shows
    // shownTopics of them and the button, and the full list shows them all and keeps the button,
    // so it can be folded again.
    const bool more = sorted.size() > shownTopics;
    const qsizetype shown = more && !state.showAllTopics ? shownTopics : sorted.size();
    for (qsizetype i = 0; i < shown; ++i)
        rows.append(topicRow(chat, *sorted[i], ChatListRowKind::topic));
    if (more) {
        ShownChat button;
        button.kind = ChatListRowKind::showMore;
        button.chatId = chat.chatId;
        button.isChannel = true;
        button.showAllTopics = state.showAllTopics;
        rows.append(button);
    }
    return rows;
}

QList<ShownChat> ChatListModel::rowsOf(const ChatEntity& chat) const
{
    // A chat without a stored state gets a default one, so only chats that differ from it need an
    // entry.
    QList<ShownChat> rows = chatRows(chat, m_rowStates.value(chat.chatId), m_topicRows);
    rows.first().draft = draftOf(chat);
    if (m_orderHeld)
        keepShownTopicOrder(chat.chatId, rows);
    return rows;
}

// Reads the rows the model shows now, so it has to run before they are replaced; rebuild therefore
// asks for the new rows first.
void ChatListModel::keepShownTopicOrder(qint64 chatId, QList<ShownChat>& rows) const
{
    qsizetype first = 0;
    qsizetype block = 0;
    while (block < m_blocks.size() && m_blocks[block].chatId != chatId)
        first += m_blocks[block++].size;
    // A chat that is not shown yet has no order to keep.
    if (block == m_blocks.size())
        return;
    QStringList shown;
    for (qsizetype row = first; row < first + m_blocks[block].size; ++row) {
        if (this->rows().at(row).kind == ChatListRowKind::topic)
            shown.append(this->rows().at(row).topicName);
    }
    // Only the run of topic rows is sorted; the chat's row before it and the button after it stay
    // where they are.
    qsizetype start = 0;
    while (start < rows.size() && rows[start].kind != ChatListRowKind::topic)
        ++start;
    qsizetype end = start;
    while (end < rows.size() && rows[end].kind == ChatListRowKind::topic)
        ++end;
    if (shown.isEmpty() || end == start)
        return;
    // The topics shown keep their places; one that is new comes after them.
    std::stable_sort(rows.begin() + start, rows.begin() + end, [&](const ShownChat& a, const ShownChat& b) {
        // A topic not shown before ranks behind the shown ones. With a, b shown and c, b, a coming
        // in, the ranks are 2, 1, 0 and the result is a, b, c.
        const qsizetype ia = shown.indexOf(a.topicName);
        const qsizetype ib = shown.indexOf(b.topicName);
        return (ia < 0 ? shown.size() : ia) < (ib < 0 ? shown.size() : ib);
    });
    // Remembers the chat, so that setOrderHeld can rebuild its topics in their true order on
    // release.
    m_heldTopics.insert(chatId);
}

QString ChatListModel::draftOf(const ChatEntity& chat) const
{
    if (!m_draftOf)
        return {};
    // The open chat is treated apart: a direct chat shows no draft while it is open, and a channel
    // hands the open topic to the lookup.
    if (chat.chatId != m_openChatId)
        return m_draftOf(chat, std::nullopt);
    if (!chat.channelId)
        return {};
    return m_draftOf(chat, m_openTopic);
}

void ChatListModel::setDraftSource(DraftSource source)
{
    m_draftSource = std::move(source);
    refreshDrafts();
}

void ChatListModel::refreshDrafts()
{
    // The source is asked for a new lookup here only, and rows built later use this one until the
    // next refresh.
    m_draftOf = m_draftSource ? m_draftSource() : DraftLookup();
    qsizetype firstRow = 0;
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        // Holds the chat while rebuild puts a new pointer in the block.
        const std::shared_ptr<const ChatEntity> chat = m_blocks[i].chat;
        if (rows().at(firstRow).draft != draftOf(*chat))
            rebuild(i, *chat, firstRow);
        // Added after the rebuild, when the block has its new size.
        firstRow += m_blocks[i].size;
    }
}

// Runs before the rows are built, because draftOf reads the open chat and topic stored here.
void ChatListModel::followOpenConversation(const MessengerState& state, QList<qint64>& touched)
{
    const std::optional<qint64> chatId =
        state.selectedChat ? std::optional<qint64>(state.selectedChat->chatId) : std::nullopt;
    const std::optional<QString> topic = chatId ? state.selectedTopic : std::nullopt;
    if (chatId == m_openChatId && topic == m_openTopic)
        return;
    // Both the chat left and the chat entered show their draft differently now, so both are
    // rebuilt even if the holder reports no change in them. A mere topic change lists the chat
    // once.
    for (const std::optional<qint64>& changed : {m_openChatId, chatId}) {
        if (changed && !touched.contains(*changed))
            touched.append(*changed);
    }
    m_openChatId = chatId;
    m_openTopic = topic;
}

QString ChatListModel::shownTime(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    return time.toLocalTime().toString(QStringLiteral("HH:mm"));
}

void ChatListModel::setMentionColor(const QColor& color)
{
    if (color == m_mentionColor)
        return;
    m_mentionColor = color;
    // Previews are styled when they are read, so telling the views is enough. An empty list has no
    // last row to name.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {PreviewRole});
    Q_EMIT mentionColorChanged();
}

// ---- following the holder

void ChatListModel::follow(const ChatListChange& change)
{
    const MessengerState& state = m_holder->state();
    QList<qint64> touched;
    // True only on the change from a selected chat to none. That folds the open channels once, and
    // channels unfolded afterwards with no selection stay open.
    const bool selectionCleared = m_hadSelection && !state.selectedChat;
    m_hadSelection = state.selectedChat.has_value();
    for (auto it = m_rowStates.begin(); it != m_rowStates.end();) {
        if (!m_holder->hasChat(it.key())) {
            it = m_rowStates.erase(it);
            continue;
        }
        if (selectionCleared && it->isExpanded) {
            it->isExpanded = false;
            // The holder knows nothing of folding, so the chat has to be listed here or its topic
            // rows would remain.
            touched.append(it.key());
        }
        // Dropping a default state changes nothing on screen, since a missing entry reads the
        // same.
        if (it->isDefault())
            it = m_rowStates.erase(it);
        else
            ++it;
    }
    followOpenConversation(state, touched);
    const QList<ChatEntity> chats = state.visibleChats();
    show(m_orderHeld ? inShownOrder(chats) : chats, change, touched);
}

// Ranks each chat by its present block. Chats without one share the rank after the last, and the
// stable sort leaves them in the order they came. Blocks 1, 2, 3 and incoming 4, 3, 1, 2 give 1,
// 2, 3, 4.
QList<ChatEntity> ChatListModel::inShownOrder(const QList<ChatEntity>& chats) const
{
    QHash<qint64, qsizetype> place;
    place.reserve(m_blocks.size());
    for (qsizetype i = 0; i < m_blocks.size(); ++i)
        place.insert(m_blocks[i].chatId, i);
    QList<ChatEntity> ordered = chats;
    std::stable_sort(ordered.begin(), ordered.end(), [&](const ChatEntity& a, const ChatEntity& b) {
        return place.value(a.chatId, m_blocks.size()) < place.value(b.chatId, m_blocks.size());
    });
    return ordered;
}

void ChatListModel::setOrderHeld(bool held)
{
    if (m_orderHeld == held)
        return;
    m_orderHeld = held;
    Q_EMIT orderHeldChanged();
    // What waited applies at once, the topics of unfolded channels with it.
    if (!held) {
        // The flag is already off, so this pass takes the holder's order. The empty change asks
        // for no rebuild, as content kept flowing in during the hold.
        follow(ChatListChange::of({}));
        const QSet<qint64> heldTopics = std::exchange(m_heldTopics, {});
        for (qint64 chatId : heldTopics)
            rebuildChat(chatId);
    }
}

// Looks among the shown chats only and gives an empty title for others. Whole numbers up to 2^53
// pass through a double unchanged.
QString ChatListModel::chatTitle(double chatId) const
{
    for (const Block& block : m_blocks) {
        if (block.chatId == qint64(chatId))
            return block.chat->displayTitle;
    }
    return {};
}

// The block may equal the number of blocks, which gives the row after the last one; the moves use
// that as a destination.
qsizetype ChatListModel::firstRowOf(qsizetype block) const
{
    qsizetype row = 0;
    for (qsizetype i = 0; i < block; ++i)
        row += m_blocks[i].size;
    return row;
}

// Brings the blocks into the order of the given chats, then refreshes their content. The equal
// parts at both ends are left alone: from A B C D to A C B D only the middle two are looked at.
void ChatListModel::show(const QList<ChatEntity>& chats, const ChatListChange& change, QList<qint64> touched)
{
    const qsizetype oldCount = m_blocks.size();
    const qsizetype newCount = chats.size();
    qsizetype head = 0;
    while (head < oldCount && head < newCount && m_blocks[head].chatId == chats[head].chatId)
        ++head;
    qsizetype tail = 0;
    // The tail stops where the head ended, so no block is counted in both.
    while (tail < oldCount - head && tail < newCount - head
           && m_blocks[oldCount - 1 - tail].chatId == chats[newCount - 1 - tail].chatId)
        ++tail;
    QSet<qint64> inserted;
    if (oldCount == newCount && moveRotated(chats, head, newCount - tail - 1, change.chatIds)) {
        // One chat moved across the stretch: nothing to look up.
    } else if (head + tail < oldCount || head + tail < newCount) {
        // Only the stretch that differs is looked at: an event moves one chat.
        QHash<qint64, qsizetype> next;
        next.reserve(newCount - head - tail);
        for (qsizetype i = head; i < newCount - tail; ++i)
            next.insert(chats[i].chatId, i);
        // Removal comes first so that moveBlocks finds a new place for each block left in the
        // stretch. The tail is unaffected, which is why the end is worked out again from the new
        // block count.
        removeBlocks(head, oldCount - tail - 1, next);
        if (!moveBlocks(head, m_blocks.size() - tail - 1, next, change.chatIds)) {
            // The reset builds each row from the new chats, so no rebuild is needed after it.
            resetTo(chats);
            return;
        }
        const qsizetype before = m_blocks.size();
        insertBlocks(chats, head, newCount - tail - 1);
        if (m_blocks.size() != before) {
            for (qsizetype i = head; i < newCount - tail; ++i)
                inserted.insert(chats[i].chatId);
        }
    }
    // From here the blocks and the chats match index by index. Any chat may have changed, so each
    // is compared with the copy its block keeps.
    if (change.whole) {
        qsizetype row = 0;
        for (qsizetype i = 0; i < m_blocks.size(); ++i) {
            const ChatEntity& shown = *m_blocks[i].chat;
            const bool differs = !(shown == chats[i]) || touched.contains(chats[i].chatId);
            if (differs)
                rebuild(i, chats[i], row);
            row += m_blocks[i].size;
        }
        return;
    }
    // An id without a block, such as that of a removed chat, matches nothing here.
    for (qint64 chatId : change.chatIds + touched) {
        for (qsizetype i = 0; i < m_blocks.size(); ++i) {
            if (m_blocks[i].chatId != chatId)
                continue;
            if (!inserted.contains(chatId) || touched.contains(chatId))
                rebuild(i, chats[i], firstRowOf(i));
            break;
        }
    }
}

// The given row must be the block's present first row. The old size says how many rows to replace,
// so it is overwritten only afterwards.
void ChatListModel::rebuild(qsizetype block, const ChatEntity& chat, qsizetype firstRow)
{
    const QList<ShownChat> rows = rowsOf(chat);
    replaceRange(firstRow, m_blocks[block].size, rows);
    m_blocks[block].size = rows.size();
    m_blocks[block].chat = std::make_shared<const ChatEntity>(chat);
}

void ChatListModel::rebuildChat(qint64 chatId)
{
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks[i].chatId == chatId) {
            const std::shared_ptr<const ChatEntity> chat = m_blocks[i].chat;
            rebuild(i, *chat, firstRowOf(i));
            return;
        }
    }
}

// Takes out the blocks of the stretch that have no place in the new list, joining neighbours into
// one removal. With sizes 1, 3, 1, 1 and the middle two going, the starts are 0, 1, 4, 5, and rows
// 1 to 4 leave in one call.
void ChatListModel::removeBlocks(qsizetype first, qsizetype last, const QHash<qint64, qsizetype>& next)
{
    if (last < first)
        return;
    // From the end, so the rows of earlier chats keep their places.
    std::vector<qsizetype> starts(size_t(last - first + 1));
    qsizetype row = firstRowOf(first);
    for (qsizetype i = first; i <= last; ++i) {
        starts[size_t(i - first)] = row;
        row += m_blocks[i].size;
    }
    qsizetype end = last + 1;
    while (end > first) {
        if (next.contains(m_blocks[end - 1].chatId)) {
            --end;
            continue;
        }
        qsizetype start = end - 1;
        while (start > first && !next.contains(m_blocks[start - 1].chatId))
            --start;
        const qsizetype firstRow = starts[size_t(start - first)];
        const qsizetype endRow = starts[size_t(end - 1 - first)] + m_blocks[end - 1].size;
        removeRange(firstRow, endRow - firstRow);
        m_blocks.remove(start, end - start);
        end = start;
    }
}

void ChatListModel::resetTo(const QList<ChatEntity>& chats)
{
    QList<ShownChat> rows;
    m_blocks.clear();
    m_blocks.reserve(chats.size());
    for (const ChatEntity& chat : chats) {
        const QList<ShownChat> block = rowsOf(chat);
        rows.append(block);
        m_blocks.append(Block{chat.chatId, block.size(), std::make_shared<const ChatEntity>(chat)});
    }
    resetRows(rows);
}

// Reorders the blocks of the stretch, each of which must have a place in the new list. Returns
// false, with nothing moved, when a reset is the better way.
bool ChatListModel::moveBlocks(qsizetype first, qsizetype last, const QHash<qint64, qsizetype>& next,
                               const QList<qint64>& changed)
{
    if (last <= first)
        return true;
    // The common case: the changed chat alone moved. Moving it, not its
    // neighbours, is what the eye follows.
    for (qint64 chatId : changed) {
        if (moveAlone(first, last, next, chatId))
            return true;
    }
    // One new place for each block, in present order; the blocks that staysInPlace does not mark
    // are the ones moved below.
    std::vector<int> order;
    order.reserve(size_t(last - first + 1));
    for (qsizetype i = first; i <= last; ++i)
        order.push_back(int(next.value(m_blocks[i].chatId)));
    const std::vector<bool> stays = staysInPlace(order);
    QSet<qint64> moving;
    for (qsizetype i = first; i <= last; ++i) {
        if (!stays[size_t(i - first)])
            moving.insert(m_blocks[i].chatId);
    }
    if (moving.isEmpty())
        return true;
    // With 40 chats to move, a stretch of 70 is reset since 80 exceeds 70, and one of 90 is moved.
    // Up to 32 are moved whatever the length.
    if (moving.size() > resortChats && moving.size() * 2 > last - first + 1)
        return false;
    // The kept chats in their new order: their new places are distinct and
    // close together, so a table by place orders them in one pass.
    const auto [lowest, highest] = std::minmax_element(order.cbegin(), order.cend());
    // Places 3, 5, 4 fill a table of three slots from 3 on, read back as first, third, second
    // block. A slot left at -1 belongs to a chat still to be inserted.
    std::vector<qsizetype> blockAt(size_t(*highest - *lowest + 1), -1);
    for (qsizetype i = first; i <= last; ++i)
        blockAt[size_t(order[size_t(i - first)] - *lowest)] = i;
    QList<qint64> keptInNewOrder;
    keptInNewOrder.reserve(last - first + 1);
    for (qsizetype block : blockAt) {
        if (block >= 0)
            keptInNewOrder.append(m_blocks[block].chatId);
    }
    // Searched anew each time, because every move shifts the blocks between its two ends.
    const auto blockOf = [&](qint64 chatId) {
        for (qsizetype i = first; i <= last; ++i) {
            if (m_blocks[i].chatId == chatId)
                return i;
        }
        return qsizetype(-1);
    };
    std::optional<qint64> previous;
    for (qint64 chatId : std::as_const(keptInNewOrder)) {
        if (moving.contains(chatId)) {
            const qsizetype from = blockOf(chatId);
            // Chats are handled in their new order, so the one before is already placed and this
            // one goes right behind it. The first of them goes to the start of the stretch.
            const qsizetype to = previous ? blockOf(*previous) + 1 : first;
            if (from != to) {
                // Both rows are taken before anything moves, as the destination counts in the list
                // as it still stands.
                const qsizetype fromRow = firstRowOf(from);
                const qsizetype toRow = firstRowOf(to);
                moveRange(fromRow, m_blocks[from].size, toRow);
                // The destination still counts the moving block, whereas QList::move wants the
                // final index. Moving block 0 to before block 3 is move(0, 2).
                m_blocks.move(from, from < to ? to - 1 : to);
            }
        }
        previous = chatId;
    }
    return true;
}

// Handles a single chat crossing the whole stretch without building a table. The caller must have
// checked that both lists are equally long. On false nothing has been moved and the general way
// goes on.
bool ChatListModel::moveRotated(const QList<ChatEntity>& chats, qsizetype first, qsizetype last,
                                const QList<qint64>& changed)
{
    if (last <= first)
        return false;
    // The stretch shifted by one with one chat at the other end: a changed
    // chat that went down (first to last) or up (last to first).
    const auto shiftedDown = [&] {
        for (qsizetype i = first + 1; i <= last; ++i) {
            if (m_blocks[i].chatId != chats[i - 1].chatId)
                return false;
        }
        return m_blocks[first].chatId == chats[last].chatId;
    };
    const auto shiftedUp = [&] {
        for (qsizetype i = first; i < last; ++i) {
            if (m_blocks[i].chatId != chats[i + 1].chatId)
                return false;
        }
        return m_blocks[last].chatId == chats[first].chatId;
    };
    // Of two chats that swapped, the first changed one moves, as in moveAlone.
    for (qint64 chatId : changed) {
        // The end is compared first, so the walk over the stretch runs only for a changed chat
        // that stands there. Blocks 1, 2, 3 becoming 2, 3, 1 is chat 1 going down.
        if (chatId == m_blocks[first].chatId && shiftedDown()) {
            moveRange(firstRowOf(first), m_blocks[first].size, firstRowOf(last + 1));
            m_blocks.move(first, last);
            return true;
        }
        if (chatId == m_blocks[last].chatId && shiftedUp()) {
            const qsizetype toRow = firstRowOf(first);
            moveRange(firstRowOf(last), m_blocks[last].size, toRow);
            m_blocks.move(last, first);
            return true;
        }
    }
    return false;
}

// Moves the one chat if that alone gives the new order. True also covers a chat that already
// stands right; false leaves the list untouched for the next attempt.
bool ChatListModel::moveAlone(qsizetype first, qsizetype last, const QHash<qint64, qsizetype>& next, qint64 chatId)
{
    const auto target = next.constFind(chatId);
    if (target == next.cend())
        return false;
    qsizetype from = -1;
    QList<std::pair<qsizetype, qint64>> others;  // new place, chat id
    for (qsizetype i = first; i <= last; ++i) {
        if (m_blocks[i].chatId == chatId)
            from = i;
        else
            others.append({next.value(m_blocks[i].chatId), m_blocks[i].chatId});
    }
    // A chat with a new place but no block is still to be inserted, not moved.
    if (from < 0)
        return false;
    // The others must already stand in their new order.
    for (qsizetype i = 1; i < others.size(); ++i) {
        if (others[i - 1].first > others[i].first)
            return false;
    }
    // For A B C becoming B C A, the others B and C have places 0 and 1 and A has 2. Both are
    // passed, so `to` is 2, and counting A itself the destination is before block 3.
    qsizetype to = first;
    for (const auto& [place, id] : std::as_const(others)) {
        if (place > *target)
            break;
        ++to;
    }
    // `to` counts the others before it; as a row of the present list:
    const qsizetype before = to + (from < to ? 1 : 0);
    // A destination right before or right behind the block itself would change nothing.
    if (before != from && before != from + 1) {
        moveRange(firstRowOf(from), m_blocks[from].size, firstRowOf(before));
        m_blocks.move(from, from < before ? before - 1 : before);
    }
    return true;
}

// Needs the kept blocks in their new order already. Then block i either is chat i or chat i is
// missing and goes in there: blocks A, C against A, B, C insert B at 1 and find C at 2.
void ChatListModel::insertBlocks(const QList<ChatEntity>& chats, qsizetype first, qsizetype last)
{
    qsizetype row = firstRowOf(first);
    for (qsizetype i = first; i <= last; ++i) {
        if (i < m_blocks.size() && m_blocks[i].chatId == chats[i].chatId) {
            row += m_blocks[i].size;
            continue;
        }
        const QList<ShownChat> rows = rowsOf(chats[i]);
        insertRange(row, rows);
        m_blocks.insert(i, Block{chats[i].chatId, rows.size(), std::make_shared<const ChatEntity>(chats[i])});
        row += rows.size();
    }
}

// ---- row state

void ChatListModel::setTopicRows(bool topicRows)
{
    if (m_topicRows == topicRows)
        return;
    m_topicRows = topicRows;
    // Only unfolded chats can show topic rows. Their state is kept while topic rows are off, so
    // they come back unfolded.
    for (auto it = m_rowStates.cbegin(); it != m_rowStates.cend(); ++it) {
        if (it->isExpanded)
            rebuildChat(it.key());
    }
    Q_EMIT topicRowsChanged();
}

// The state is stored even if the chat has no block now; rebuildChat then does nothing and the
// state applies once the chat is shown.
void ChatListModel::setRowState(qint64 chatId, const ChatRowState& state)
{
    if (state.isDefault())
        m_rowStates.remove(chatId);
    else
        m_rowStates.insert(chatId, state);
    rebuildChat(chatId);
}

void ChatListModel::toggleExpanded(double chatId)
{
    const qint64 id = qint64(chatId);
    // Keeps a state from being stored for a chat the holder does not have.
    if (!m_holder->hasChat(id))
        return;
    ChatRowState state = m_rowStates.value(id);
    state.isExpanded = !state.isExpanded;
    setRowState(id, state);
    if (!state.isExpanded)
        return;
    for (const Block& block : std::as_const(m_blocks)) {
        // A list that was loaded empty is asked for again on each unfolding.
        if (block.chatId == id && block.chat->channelId && (!block.chat->topics || block.chat->topics->isEmpty()))
            spawnGuarded(m_holder->getChannelTopics(*block.chat->channelId), QStringLiteral("topic load"));
    }
}

void ChatListModel::toggleShowAllTopics(double chatId)
{
    const qint64 id = qint64(chatId);
    if (!m_holder->hasChat(id))
        return;
    ChatRowState state = m_rowStates.value(id);
    state.showAllTopics = !state.showAllTopics;
    setRowState(id, state);
}

void ChatListModel::togglePin(double chatId)
{
    const qint64 id = qint64(chatId);
    const std::optional<qsizetype> found = [&]() -> std::optional<qsizetype> {
        for (qsizetype i = 0; i < m_blocks.size(); ++i) {
            if (m_blocks[i].chatId == id)
                return i;
        }
        return std::nullopt;
    }();
    ChatRowState state = m_rowStates.value(id);
    // A toggle already under way blocks a second one, and a chat that is not shown cannot be
    // toggled.
    if (!found || state.isPinning)
        return;
    // The direction comes from the chat as shown and is settled before the row is rebuilt.
    const bool pin = !m_blocks[*found].chat->isPinned;
    state.isPinning = true;
    setRowState(id, state);
    // The model may be destroyed while the request runs, so the coroutine holds a pointer that
    // turns null then.
    QPointer<ChatListModel> self(this);
    QCoro::Task<void> request = pin ? m_holder->pinChat(id) : m_holder->unpinChat(id);
    // The lambda captures nothing and takes its values as parameters, which the coroutine keeps in
    // its own frame. Captures would live in the temporary lambda, gone after this statement.
    spawnGuarded(
        [](QCoro::Task<void> inner, QPointer<ChatListModel> model, qint64 chatId) -> QCoro::Task<void> {
            co_await std::move(inner);
            // follow drops the state of a chat that has gone, so without an entry there is no flag
            // to clear.
            if (!model || !model->m_rowStates.contains(chatId))
                co_return;
            // Read again after the wait, since the chat may have been folded or unfolded
            // meanwhile; the earlier copy would undo that.
            ChatRowState after = model->m_rowStates.value(chatId);
            after.isPinning = false;
            model->setRowState(chatId, after);
        }(std::move(request), self, id),
        QStringLiteral("pin toggle"));
}
