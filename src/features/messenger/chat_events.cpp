/*
 * Applies server events to the messenger state in place: new messages, flags, deletions, edits,
 * moves, subscriptions and topic settings. The handlers find their rows through the indexes and
 * must keep these in step with the loaded messages, the unread list and the chat rows, because
 * later lookups rely on them. On the way they collect the chats that changed, those whose unread
 * ids changed, those whose last date changed and the channels whose topics have to be loaded
 * again.
 */
#include "features/messenger/chat_events.h"

#include "features/messenger/messenger_indexes.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace {

// Up to this many entries leave the unread list one at a time, each moving
// the list's tail.
constexpr std::size_t removedOneByOne = 8;

// The names as they stand in a message's flags list; flags() looks for, adds and removes these
// strings.
const QString readFlag = QStringLiteral("read");
const QString starredFlag = QStringLiteral("starred");

// Null when the chat's topics are not loaded or none has exactly this name. The pointer leads into
// chat.topics, so it must be looked up again after that list grows or shrinks or the chat is
// assigned anew.
TopicEntity* topicNamed(ChatEntity& chat, const QString& name)
{
    if (!chat.topics)
        return nullptr;
    for (TopicEntity& topic : *chat.topics) {
        if (topic.topicName == name)
            return &topic;
    }
    return nullptr;
}

// Later by time, within one second by id, as the chat rows order messages.
bool isLater(const MessageEntity& a, const MessageEntity& b)
{
    // With equal timestamps, id 42 is later than id 41; with different timestamps the ids do not
    // count.
    return a.timestamp != b.timestamp ? a.timestamp > b.timestamp : a.id > b.id;
}

// Where a binary search by id finds the message, if it is there: a list
// out of id order somewhere may hide it from the search, never show a wrong one.
std::optional<qsizetype> byIdOrder(const QList<MessagePtr>& messages, qint64 id)
{
    // The search keeps to the rows from low up to, but not including, high. For id 12 in 3, 5, 9,
    // 12 it looks at row 2 first, finds 9, sets low to 3 and finds 12 at row 3.
    qsizetype low = 0;
    qsizetype high = messages.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        const qint64 at = messages[middle]->id;
        if (at == id)
            return middle;
        if (at < id)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

} // namespace

ChatEvents::ChatEvents(MessengerState& state, MessengerIndexes& indexes, std::optional<qint64> selfUserId)
    : m_state(state), m_indexes(indexes), m_selfUserId(selfUserId)
{
}

bool ChatEvents::isOwn(const MessageEntity& message) const
{
    // While the own user is unknown no message counts as own. ownUserKnown() puts the titles of
    // two-person chats right once the id is there.
    return m_selfUserId && message.senderId == *m_selfUserId;
}

// Lists a chat once, in the order in which the chats were first changed.
void ChatEvents::touch(qint64 chatId)
{
    if (!m_changed.contains(chatId))
        m_changed.append(chatId);
}

// A chat noted here is also noted as changed, so callers need no touch() of their own for it.
void ChatEvents::unreadChanged(qint64 chatId)
{
    touch(chatId);
    if (!m_unreadChanged.contains(chatId))
        m_unreadChanged.append(chatId);
}

std::optional<qsizetype> ChatEvents::loadedMessageRow(qint64 messageId) const
{
    return m_indexes.messageRow(messageId, m_state.messages);
}

// Ids that are not loaded are left out. A set has no order, so the rows are sorted and come back
// oldest row first.
std::vector<qsizetype> ChatEvents::loadedRows(const QSet<qint64>& ids) const
{
    std::vector<qsizetype> rows;
    rows.reserve(std::size_t(ids.size()));
    for (qint64 id : ids) {
        if (const std::optional<qsizetype> row = loadedMessageRow(id))
            rows.push_back(*row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The messages come in the set's order, not by time. Callers that want the newest must compare
// with isLater() instead of taking the last.
QList<MessagePtr> ChatEvents::loadedIn(qint64 chatId) const
{
    const QSet<qint64>& ids = m_indexes.chatMessages(chatId);
    QList<MessagePtr> messages;
    messages.reserve(ids.size());
    for (qint64 id : ids) {
        if (const std::optional<qsizetype> row = loadedMessageRow(id))
            messages.append(m_state.messages[*row]);
    }
    return messages;
}

// Gives the rows highest first, and removeUnreadRows() depends on it: with rows 7 and 3, removing
// 7 leaves 3 where it was, while removing 3 first would shift 7 to 6. Ids the index does not know
// as unread are skipped.
std::vector<qsizetype> ChatEvents::unreadRows(const QSet<qint64>& ids) const
{
    const QList<MessagePtr>& unread = m_state.unreadMessages;
    qsizetype listed = 0;
    // The count chooses between single lookups and one walk, and it also ends that walk early.
    for (qint64 id : ids)
        listed += m_indexes.hasUnread(id) ? 1 : 0;
    std::vector<qsizetype> rows;
    rows.reserve(std::size_t(listed));
    // A few ids: each is looked for where the list's order by id puts it
    // (the unread load comes in that order and new messages join at the
    // end), and only one out of that place costs a walk.
    if (listed <= 8) {
        for (qint64 id : ids) {
            if (!m_indexes.hasUnread(id))
                continue;
            if (const std::optional<qsizetype> row = byIdOrder(unread, id)) {
                rows.push_back(*row);
                continue;
            }
            for (qsizetype i = unread.size() - 1; i >= 0; --i) {
                if (unread[i]->id == id) {
                    rows.push_back(i);
                    break;
                }
            }
        }
    } else {
        // Many: one walk, from the newest, until every listed one is found.
        for (qsizetype i = unread.size() - 1; i >= 0 && qsizetype(rows.size()) < listed; --i) {
            if (ids.contains(unread[i]->id))
                rows.push_back(i);
        }
    }
    std::sort(rows.begin(), rows.end(), std::greater<>());
    return rows;
}

// ---- new message

bool ChatEvents::message(const MessageEntity& message, std::optional<qint64>& topicLoad)
{
    // The loaded list and the unread list share this one constant entity. A change therefore means
    // a new entity, put into each list that holds the old one.
    const auto shared = std::make_shared<const MessageEntity>(message);
    const bool own = isOwn(message);
    // Appended before it is indexed, so that the row handed to the index is the message's real
    // one, the last.
    m_state.messages.append(shared);
    m_indexes.addMessage(message, m_state.messages.size() - 1);
    const bool unread = message.isUnread() && !own;
    // The list gains an entry only when the index takes the id, which keeps the two in step.
    if (unread && m_indexes.addUnread(message.id))
        m_state.unreadMessages.append(shared);

    // A message's recipientId is the id of the chat it belongs to, here and in the handlers below.
    if (const std::optional<qsizetype> row = m_indexes.chatRow(message.recipientId)) {
        ChatEntity& chat = m_state.chats[*row];
        advanceChat(chat, message, own, topicLoad);
        if (unread)
            unreadChanged(chat.chatId);
        touch(chat.chatId);
        return true;
    }
    // The size before the append is the new chat's row: with 12 chats, rows 0 to 11, the new one
    // stands at 12.
    const qsizetype row = m_state.chats.size();
    m_state.chats.append(newChat(message, own));
    m_indexes.addChat(m_state.chats[row], row);
    if (!m_state.chats[row].unreadMessages.isEmpty())
        unreadChanged(message.recipientId);
    touch(message.recipientId);
    return true;
}

// Brings the preview and the unread ids of an existing chat and its topic up to a live message.
// topicLoad is written only when the message needs a topic load and is otherwise left as the
// caller passed it.
void ChatEvents::advanceChat(ChatEntity& chat, const MessageEntity& message, bool own,
                             std::optional<qint64>& topicLoad)
{
    TopicEntity* topic = topicNamed(chat, message.subject);
    if (topic) {
        // The topic's sender follows its preview: the name under it is the
        // newest message's, own and read ones included.
        topic->lastMessagePreview = message.content;
        topic->lastMessageSenderName = message.senderFullName;
        topic->maxId = message.id;
    }
    // A live message is taken as the chat's newest without comparing dates; deletion() and
    // refreshTopics() have to search for the newest instead.
    chat.lastMessageId = message.id;
    chat.lastMessageSenderName = message.senderFullName;
    chat.lastMessagePreview = message.content;
    chat.lastMessageDate = message.messageDate();
    // The channel's topics are loaded, but this one is not among them, so the caller learns which
    // channel to load. Without loaded topics there is no list to complete.
    if (chat.type == ChatType::channel && chat.topics && !message.subject.isEmpty() && !topic)
        topicLoad = chat.channelId ? chat.channelId : message.streamId;
    // Own and read messages move the previews above but never enter the unread sets.
    if (!message.isUnread() || own)
        return;
    if (topic)
        topic->unreadMessages.insert(message.id);
    chat.unreadMessages.insert(message.id);
}

// Builds the row for a chat seen for the first time. The caller appends and indexes it.
ChatEntity ChatEvents::newChat(const MessageEntity& message, bool own) const
{
    ChatEntity chat = ChatEntity::createChatFromMessage(message, m_selfUserId);
    // The sender of an own message is the own user, so neither the picture nor an unread mark
    // taken from the message belongs on the chat.
    if (own) {
        chat.avatarUrl.reset();
        chat.unreadMessages.clear();
        chat.firstUnreadMessageId.reset();
    }
    // A channel's first live message shows the channel as subscribed: its
    // colour and, for notifications too, its mute flag.
    if (chat.type == ChatType::channel) {
        // These values stay when no listed subscription has the chat's channel id.
        chat.colorString = QStringLiteral("#CCCCCC");
        chat.isMuted = false;
        for (const SubscriptionEntity& subscription : std::as_const(m_state.subscribedChannels)) {
            if (chat.channelId && subscription.streamId == *chat.channelId) {
                chat.colorString = subscription.color;
                chat.isMuted = subscription.isMuted;
                break;
            }
        }
    }
    return chat;
}

// ---- flags

bool ChatEvents::flags(const UpdateMessageFlagsEventEntity& event)
{
    const QString& text = event.flag == MessageFlag::read ? readFlag : starredFlag;
    const bool add = event.op == UpdateMessageFlagsOp::add;
    QSet<qint64> affected;
    if (!event.all) {
        for (qint64 id : event.messages)
            affected.insert(id);
    }
    // An event that names no messages and does not cover all of them changes nothing.
    if (!event.all && affected.isEmpty())
        return false;

    bool changed = false;
    QList<MessagePtr> changedMessages;
    // Every loaded message, or the rows of those the event names, newest
    // row first.
    std::vector<qsizetype> rows;
    if (event.all) {
        rows.resize(std::size_t(m_state.messages.size()));
        // Counting up from the back fills the rows in falling order: three loaded messages give 2,
        // 1, 0.
        std::iota(rows.rbegin(), rows.rend(), qsizetype(0));
    } else {
        rows = loadedRows(affected);
        std::reverse(rows.begin(), rows.end());
    }
    // Read through a const view: the list is copied only when a flag changes.
    const QList<MessagePtr>& loaded = m_state.messages;
    for (const qsizetype row : rows) {
        // A message without a flags list is treated like one with an empty list.
        QList<QString> flags = loaded[row]->flags.value_or(QList<QString>());
        // Skips a flag to add that is already there and a flag to remove that is missing, so a
        // repeated event copies no message.
        if (add == flags.contains(text))
            continue;
        if (add)
            flags.append(text);
        else
            flags.removeOne(text);
        const auto updated = std::make_shared<const MessageEntity>(loaded[row]->copyWith(std::nullopt, std::nullopt, flags));
        // The index needs the old entity as well as the new one, so this comes before the row is
        // overwritten; loaded is a view of the same list.
        m_indexes.replaceMessage(*loaded[row], *updated);
        m_state.messages[row] = updated;
        changedMessages.append(updated);
        changed = true;
    }
    if (event.flag == MessageFlag::read) {
        if (add) {
            // Only the entries read now leave the unread list; those of the
            // unread load that are not loaded go when the event names them.
            QSet<qint64> gone;
            // Loaded messages that were already read are not in changedMessages, but the ids named
            // by the event are added below whether loaded or not.
            for (const MessagePtr& message : std::as_const(changedMessages))
                gone.insert(message->id);
            if (!event.all)
                gone.unite(affected);
            // A chat read at once names thousands of entries: they leave
            // together, each list walked once.
            const std::vector<qsizetype> rows = unreadRows(gone);
            // A message that was loaded and listed as unread appears here twice. That does no
            // harm, as setReadInChats() gathers the ids in sets.
            QList<MessagePtr> read = changedMessages;
            for (const qsizetype i : rows) {
                const MessagePtr& entry = std::as_const(m_state.unreadMessages)[i];
                // The index lets go of the id here, while the entry itself stays in the list until
                // removeUnreadRows(), so that the rows found above still fit.
                m_indexes.removeUnread(entry->id);
                read.append(entry);
            }
            setReadInChats(read);
            // The rows are valid only as long as the unread list has not changed since
            // unreadRows(), so nothing may add or remove entries in between.
            removeUnreadRows(rows);
            // Entries that were unread but not loaded count as a change too, even when no loaded
            // message got a new flag.
            changed = changed || !rows.empty();
        } else {
            // Messages marked unread again join at the end, possibly behind higher ids. This is
            // one way the list gets out of id order, and why unreadRows() falls back to a walk.
            for (const MessagePtr& message : std::as_const(changedMessages)) {
                if (m_indexes.addUnread(message->id))
                    m_state.unreadMessages.append(message);
                setUnreadInChat(*message, true);
            }
        }
    }
    if (!changed)
        return false;
    // selectedChat is a copy of its chat row, so it is taken anew after the unread ids changed,
    // and cleared when the row no longer exists.
    if (m_state.selectedChat) {
        const std::optional<qsizetype> row = m_indexes.chatRow(m_state.selectedChat->chatId);
        m_state.selectedChat = row ? std::optional<ChatEntity>(m_state.chats[*row]) : std::nullopt;
    }
    return true;
}

// Adds or removes one id in the chat's and the topic's unread sets. The place is found by the
// message's recipientId and subject, so a moved message has to be passed in its old form to leave
// and in its new form to arrive.
void ChatEvents::setUnreadInChat(const MessageEntity& message, bool unread)
{
    const std::optional<qsizetype> row = m_indexes.chatRow(message.recipientId);
    if (!row)
        return;
    ChatEntity& chat = m_state.chats[*row];
    const bool changed = unread ? chat.unreadMessages.insert(message.id) : chat.unreadMessages.remove(message.id);
    bool topicChanged = false;
    if (TopicEntity* topic = topicNamed(chat, message.subject)) {
        topicChanged =
            unread ? topic->unreadMessages.insert(message.id) : topic->unreadMessages.remove(message.id);
    }
    // The chat's own set decides whether the unread state changed; a change in the topic's set
    // alone only marks the chat as changed.
    if (changed)
        unreadChanged(chat.chatId);
    else if (topicChanged)
        touch(chat.chatId);
}

// Does for many messages what setUnreadInChat() does for one, with one removal per set: 3000
// messages in two topics of one channel take two topic removals and one chat removal.
void ChatEvents::setReadInChats(const QList<MessagePtr>& messages)
{
    // By chat row, then by topic name: the ids each set loses.
    std::map<qsizetype, QHash<QString, QSet<qint64>>> byChat;
    for (const MessagePtr& message : messages) {
        if (const std::optional<qsizetype> row = m_indexes.chatRow(message->recipientId))
            byChat[*row][message->subject].insert(message->id);
    }
    for (auto& [row, byTopic] : byChat) {
        ChatEntity& chat = m_state.chats[row];
        QSet<qint64> ids;
        bool topicChanged = false;
        for (auto topicIds = byTopic.cbegin(); topicIds != byTopic.cend(); ++topicIds) {
            ids.unite(topicIds.value());
            // The removal stands left of the || so that it runs for each topic, even after an
            // earlier one has changed.
            if (TopicEntity* topic = topicNamed(chat, topicIds.key()))
                topicChanged = topic->unreadMessages.removeAll(topicIds.value()) > 0 || topicChanged;
        }
        if (chat.unreadMessages.removeAll(ids) > 0)
            unreadChanged(chat.chatId);
        else if (topicChanged)
            touch(chat.chatId);
    }
}

// Expects the rows highest first and without duplicates, as unreadRows() returns them. A few are
// removed singly; for more, the list is closed up in one walk.
void ChatEvents::removeUnreadRows(const std::vector<qsizetype>& rows)
{
    QList<MessagePtr>& unread = m_state.unreadMessages;
    if (rows.size() <= removedOneByOne) {
        for (const qsizetype row : rows)
            unread.removeAt(row);
        return;
    }
    // Kept entries slide down over the removed ones, in order.
    MessagePtr* entries = unread.data();
    // Read backwards, the rows rise along with the walk. Shown small, with entries a, b, c, d and
    // rows 2 and 0: a is skipped, b slides to 0, c is skipped, d slides to 1, and kept ends at 2.
    auto next = rows.crbegin();
    qsizetype kept = 0;
    for (qsizetype row = 0; row < unread.size(); ++row) {
        if (next != rows.crend() && *next == row) {
            ++next;
            continue;
        }
        if (kept != row)
            entries[kept] = std::move(entries[row]);
        ++kept;
    }
    // Cuts off the tail, whose entries were moved forward or are to go.
    unread.resize(kept);
}

// ---- deletion

bool ChatEvents::deletion(qint64 messageId, qint64& newestLoadedId)
{
    // A message that is not loaded, or whose chat has no row, leaves the state untouched and
    // returns false.
    const std::optional<qsizetype> messageRow = loadedMessageRow(messageId);
    if (!messageRow)
        return false;
    // This copy of the pointer keeps the message alive after it leaves the lists; its chat,
    // subject and date are needed to the end.
    const MessagePtr deleted = m_state.messages[*messageRow];
    const std::optional<qsizetype> chatRow = m_indexes.chatRow(deleted->recipientId);
    if (!chatRow)
        return false;

    // One walk over the loaded messages: out with the deleted one, the rows
    // behind it indexed where they now stand, and the newest id still loaded
    // (the next catch-up starts behind it).
    const qint64 highest = removeLoaded(messageId);
    // With 10, 11 and 15 loaded, deleting 15 sets this to 11; deleting the only loaded message
    // sets it to -1.
    if (messageId == newestLoadedId)
        newestLoadedId = highest;
    // Asking the index first spares a walk over the unread list for a message that is already
    // read.
    if (m_indexes.hasUnread(messageId)) {
        m_state.unreadMessages.removeIf([messageId](const MessagePtr& m) { return m->id == messageId; });
        m_indexes.removeUnread(messageId);
    }

    const qint64 chatId = deleted->recipientId;
    // Searched after removeLoaded(), so that the deleted message cannot be found as the newest.
    const MessagePtr latest = latestOf(chatId, nullptr);
    if (!latest) {
        // Nothing of the chat is loaded any more, so its row goes. The unread ids must be looked
        // at first, because afterwards this row number belongs to another chat or to none.
        if (!m_state.chats[*chatRow].unreadMessages.isEmpty())
            unreadChanged(chatId);
        removeChatRow(*chatRow);
        touch(chatId);
        return true;
    }
    ChatEntity& chat = m_state.chats[*chatRow];
    if (chat.unreadMessages.remove(messageId))
        unreadChanged(chatId);
    if (chat.topics) {
        for (TopicEntity& topic : *chat.topics)
            topic.unreadMessages.remove(messageId);
    }
    // The row is renewed when the deleted message was its last one, or when the row carries the
    // same date as that message.
    if (chat.lastMessageId == messageId || chat.lastMessageDate == deleted->messageDate()) {
        const QDateTime before = chat.lastMessageDate;
        chat = chat.updateLastMessage(*latest, isOwn(*latest), true);
        if (chat.lastMessageDate != before)
            m_redated.append(chatId);
    }
    // The topic is looked up only here, since the assignment above replaces the chat and its
    // topics. Unless the deleted message was the topic's newest, the preview stays.
    if (TopicEntity* topic = topicNamed(chat, deleted->subject); topic && topic->maxId == messageId) {
        if (const MessagePtr inTopic = latestOf(chatId, &deleted->subject)) {
            topic->maxId = inTopic->id;
            topic->lastMessageSenderName = inTopic->senderFullName;
            topic->lastMessagePreview = inTopic->content;
        } else {
            // Nothing of the topic is loaded any more: no preview until the
            // topic load that follows fetches its newest message.
            topic->lastMessageSenderName.clear();
            topic->lastMessagePreview.clear();
            if (chat.channelId && !m_topicLoads.contains(*chat.channelId))
                m_topicLoads.append(*chat.channelId);
        }
    }
    touch(chatId);
    return true;
}

// Closes the list up in one walk and returns the highest id that remains, or -1 for none. With
// rows a, b, c, d and b deleted, c is indexed at row 1 and d at row 2. The rows before the deleted
// message keep their index entries.
qint64 ChatEvents::removeLoaded(qint64 messageId)
{
    QList<MessagePtr>& messages = m_state.messages;
    qint64 highest = -1;
    qsizetype kept = 0;
    for (qsizetype row = 0; row < messages.size(); ++row) {
        const MessageEntity& message = *messages[row];
        if (message.id == messageId) {
            m_indexes.removeMessage(message);
            continue;
        }
        highest = std::max(highest, message.id);
        if (kept != row) {
            m_indexes.moveMessageRow(message.id, kept);
            messages[kept] = std::move(messages[row]);
        }
        ++kept;
    }
    messages.resize(kept);
    return highest;
}

// The newest loaded message of a chat, or of one topic when a subject is given; null when none is
// loaded.
MessagePtr ChatEvents::latestOf(qint64 chatId, const QString* subject) const
{
    MessagePtr latest;
    for (const MessagePtr& message : loadedIn(chatId)) {
        if (subject && message->subject != *subject)
            continue;
        if (!latest || isLater(*message, *latest))
            latest = message;
    }
    return latest;
}

// The index is given the chat before the list drops it, then the rows behind it are indexed again.
// With five chats and row 2 removed, these are rows 2 to 3; removing the last row leaves an empty
// range.
void ChatEvents::removeChatRow(qsizetype row)
{
    m_indexes.removeChat(m_state.chats[row]);
    m_state.chats.removeAt(row);
    m_indexes.reindexRows(m_state.chats, row, m_state.chats.size() - 1);
}

// ---- edit

bool ChatEvents::edit(const UpdateMessageEventEntity& event)
{
    // The content comes first, so that a move in the same event carries the edited message along.
    bool changed = event.hasContent && editContent(event);
    if (event.isMove())
        changed = move(event) || changed;
    return changed;
}

// Replaces the text of a loaded message. Returns false when the message is not loaded or its chat
// has no row.
bool ChatEvents::editContent(const UpdateMessageEventEntity& event)
{
    const std::optional<qsizetype> messageRow = loadedMessageRow(event.messageId);
    if (!messageRow)
        return false;
    const MessagePtr old = m_state.messages[*messageRow];
    const std::optional<qsizetype> chatRow = m_indexes.chatRow(old->recipientId);
    if (!chatRow)
        return false;
    const auto edited =
        std::make_shared<const MessageEntity>(old->copyWith(std::nullopt, event.renderedContent));
    ChatEntity& chat = m_state.chats[*chatRow];
    // Only an edit of the chat's last message shows in the chat row.
    if (chat.lastMessageId == old->id) {
        chat.lastMessageDate = old->messageDate();
        chat.lastMessageSenderName = old->senderFullName;
        chat.lastMessagePreview = event.renderedContent;
        touch(chat.chatId);
    }
    replaceLoaded(*messageRow, edited);
    return true;
}

// Swaps a loaded message for its new form in the index, the loaded list and, if it is there, the
// unread list, so that both lists go on sharing one entity. The index comes first, as it needs the
// old form.
void ChatEvents::replaceLoaded(qsizetype row, const MessagePtr& message)
{
    m_indexes.replaceMessage(*m_state.messages[row], *message);
    m_state.messages[row] = message;
    // A large organization lists tens of thousands unread.
    for (const qsizetype i : unreadRows({message->id}))
        m_state.unreadMessages[i] = message;
}

// Messages moved to another topic or channel: the loaded ones take their
// new place, the topics they left and reached show their newest loaded
// message (a topic left empty goes), unread ids follow, and both channels'
// loaded topics are read again from the server for what is not loaded.
bool ChatEvents::move(const UpdateMessageEventEntity& event)
{
    const std::optional<qint64> fromChannel = event.streamId;
    const std::optional<qint64> toChannel = event.targetStreamId();
    const std::optional<qsizetype> fromRow = fromChannel ? m_indexes.channelRow(*fromChannel) : std::nullopt;
    const std::optional<qsizetype> toRow = toChannel ? m_indexes.channelRow(*toChannel) : std::nullopt;
    // With neither channel among the chat rows there is nothing to move.
    if (!fromRow && !toRow)
        return false;
    const qint64 fromChatId = fromRow ? m_state.chats[*fromRow].chatId : -1;
    const std::optional<qint64> toChatId = toRow ? std::optional<qint64>(m_state.chats[*toRow].chatId) : std::nullopt;
    const QString toName = toRow ? m_state.chats[*toRow].displayTitle : QString();

    // The edited message moves with the listed ones; the set takes care of an id named twice.
    QSet<qint64> movedIds(event.messageIds.cbegin(), event.messageIds.cend());
    movedIds.insert(event.messageId);
    QList<MessagePtr> moved;
    QSet<QString> leftTopics;
    for (const qsizetype row : loadedRows(movedIds)) {
        const MessagePtr old = m_state.messages[row];
        leftTopics.insert(old->subject);
        // The id leaves its old chat and topic before the message is replaced, since
        // setUnreadInChat() finds them by the old recipientId and subject.
        if (old->isUnread() && m_indexes.hasUnread(old->id))
            setUnreadInChat(*old, false);
        MessageEntity next = event.movedMessage(*old, toName);
        // The recipientId ties a message to its chat row, so it changes only with the channel, and
        // only when the target channel has a row to point to.
        if (next.streamId != old->streamId && toChatId)
            next.recipientId = *toChatId;
        const auto shared = std::make_shared<const MessageEntity>(std::move(next));
        replaceLoaded(row, shared);
        moved.append(shared);
    }
    moveUnloadedUnread(event, movedIds, toChatId, toName, leftTopics, moved);
    // Runs once the messages have their new chat and subject. A target topic that is not listed
    // yet gets its unread ids in refreshTopics(), which reads them from the unread list.
    for (const MessagePtr& message : std::as_const(moved)) {
        if (message->isUnread() && m_indexes.hasUnread(message->id))
            setUnreadInChat(*message, true);
    }
    // The topic named by the event counts as left even when none of its messages is loaded.
    if (event.origSubject)
        leftTopics.insert(*event.origSubject);

    QSet<QString> reached;
    if (const std::optional<QString> subject = event.targetSubject())
        reached.insert(*subject);
    // A move within one channel refreshes its row once, over both topics:
    // each refresh walks the channel's loaded messages.
    if (fromRow && toChatId == fromChatId) {
        refreshTopics(fromChatId, leftTopics.unite(reached));
    } else {
        if (fromRow)
            refreshTopics(fromChatId, leftTopics);
        if (toChatId)
            refreshTopics(*toChatId, reached);
    }
    // Only channels whose topics were loaded are read again: the others
    // show none, and load theirs when they are unfolded.
    for (const std::optional<qsizetype>& row : {fromRow, toRow}) {
        // Both row numbers still hold, because nothing above adds or removes a chat row. For a
        // move within one channel they are the same, and the check below keeps it from being
        // listed twice.
        if (!row || !m_state.chats[*row].topics)
            continue;
        const std::optional<qint64> channel = m_state.chats[*row].channelId;
        if (channel && !m_topicLoads.contains(*channel))
            m_topicLoads.append(*channel);
    }
    return true;
}

// Unread ids of the unread load that are not loaded move too. Most moves
// have none, and the unread list is not walked for them.
void ChatEvents::moveUnloadedUnread(const UpdateMessageEventEntity& event, const QSet<qint64>& movedIds,
                                    std::optional<qint64> toChatId, const QString& toName, QSet<QString>& leftTopics,
                                    QList<MessagePtr>& moved)
{
    // Looks for an id that is unread but not loaded. Both questions go to the index, at a cost
    // that depends on the moved ids and not on the unread list.
    const bool any = std::any_of(movedIds.cbegin(), movedIds.cend(), [this](qint64 id) {
        return m_indexes.hasUnread(id) && !m_indexes.hasMessage(id);
    });
    if (!any)
        return;
    for (MessagePtr& entry : m_state.unreadMessages) {
        // Loaded messages already took their new place in move(), through replaceLoaded(), and
        // must not be moved a second time.
        if (!event.moves(entry->id) || m_indexes.hasMessage(entry->id))
            continue;
        leftTopics.insert(entry->subject);
        // As in move(), the id leaves the old place while the entry still names it.
        setUnreadInChat(*entry, false);
        MessageEntity next = event.movedMessage(*entry, toName);
        if (next.streamId != entry->streamId && toChatId)
            next.recipientId = *toChatId;
        entry = std::make_shared<const MessageEntity>(std::move(next));
        // Handed back to move(), whose next pass marks these as unread in their new place.
        moved.append(entry);
    }
}

// The named topics of a channel row show their newest loaded message; one
// with none loaded any more goes from the list (the topic load that follows
// brings it back when the server still has it). The row's own last message
// follows too.
void ChatEvents::refreshTopics(qint64 chatId, const QSet<QString>& names)
{
    const std::optional<qsizetype> row = m_indexes.chatRow(chatId);
    if (!row)
        return;
    ChatEntity& chat = m_state.chats[*row];
    // One walk over the chat's loaded messages for the row and all the named topics.
    MessagePtr chatLatest;
    QHash<QString, MessagePtr> latestIn;
    for (const MessagePtr& message : loadedIn(chatId)) {
        if (!chatLatest || isLater(*message, *chatLatest))
            chatLatest = message;
        if (!chat.topics || !names.contains(message->subject))
            continue;
        MessagePtr& latest = latestIn[message->subject];
        if (!latest || isLater(*message, *latest))
            latest = message;
    }
    if (chat.topics) {
        // The unread list also holds messages that are not loaded, so a topic's unread ids are
        // taken from it and not from the loaded messages.
        QHash<QString, QList<qint64>> unreadIn;
        for (const MessagePtr& unread : std::as_const(m_state.unreadMessages)) {
            if (unread->recipientId == chatId && names.contains(unread->subject))
                unreadIn[unread->subject].append(unread->id);
        }
        for (const QString& name : names) {
            // A name without a loaded message gives a null pointer.
            const MessagePtr latest = latestIn.value(name);
            TopicEntity* topic = topicNamed(chat, name);
            if (!latest) {
                if (topic)
                    chat.topics->removeIf([&](const TopicEntity& t) { return t.topicName == name; });
                continue;
            }
            if (!topic) {
                chat.topics->append(TopicEntity::newTopic(name));
                // Taken after the append, which may move the whole list in memory.
                topic = &chat.topics->last();
            }
            topic->maxId = latest->id;
            topic->lastMessageSenderName = latest->senderFullName;
            topic->lastMessagePreview = latest->content;
            // Emptied and filled again, so that ids that left the topic do not linger.
            topic->unreadMessages.clear();
            for (qint64 id : std::as_const(unreadIn[name]))
                topic->unreadMessages.insert(id);
        }
    }
    // A chat without loaded messages keeps the last message it shows. The assignment below
    // replaces the topics too, so no topic pointer may be used after it.
    if (chatLatest) {
        const QDateTime before = chat.lastMessageDate;
        chat = chat.updateLastMessage(*chatLatest, isOwn(*chatLatest), true);
        if (chat.lastMessageDate != before)
            m_redated.append(chatId);
    }
    touch(chatId);
}

// Gives two-person direct chats the partner's name and picture, once the own user's id tells which
// of the two is the partner. Returns whether a title changed.
bool ChatEvents::ownUserKnown()
{
    if (!m_selfUserId)
        return false;
    bool changed = false;
    for (ChatEntity& chat : m_state.chats) {
        const QList<qint64> ids = chat.dmIds.value_or(QList<qint64>());
        // Group chats, and chats whose two ids do not include the own user, keep their title.
        if (chat.type != ChatType::direct || ids.size() != 2 || !ids.contains(*m_selfUserId))
            continue;
        // With the ids 7 and 12 and the own user 7, the partner is 12.
        const qint64 partner = ids.constFirst() == *m_selfUserId ? ids.constLast() : ids.constFirst();
        // The partner's own newest message gives the name and the picture;
        // else any message of the chat names the partner among its recipients.
        MessagePtr fromPartner;
        std::optional<QString> name;
        for (const MessagePtr& message : std::as_const(m_state.messages)) {
            if (message->recipientId != chat.chatId)
                continue;
            if (message->senderId == partner && (!fromPartner || isLater(*message, *fromPartner)))
                fromPartner = message;
            if (!name && message->displayRecipient.isDirect()) {
                for (const RecipientEntity& recipient : message->displayRecipient.recipients()) {
                    if (recipient.userId == partner)
                        name = recipient.fullName;
                }
            }
        }
        // The name on the partner's newest message wins over one found among the recipients.
        if (fromPartner)
            name = fromPartner->senderFullName;
        // A chat whose title is already right is left alone, its picture included.
        if (!name || *name == chat.displayTitle)
            continue;
        chat.displayTitle = *name;
        if (fromPartner)
            chat.avatarUrl = fromPartner->avatarUrl;
        else
            chat.avatarUrl.reset();
        touch(chat.chatId);
        changed = true;
    }
    return changed;
}

// ---- subscriptions and topics

bool ChatEvents::subscription(const SubscriptionEventEntity& event)
{
    // Only changes of the mute setting are handled here.
    if (event.op != SubscriptionOp::update || event.property != SubscriptionProperty::isMuted)
        return false;
    // A value that is not a bool counts as not muted.
    const bool muted = event.value.isBool() && event.value.boolValue();
    // The subscriptions follow too, so the next fold of this channel keeps it.
    bool listed = false;
    for (SubscriptionEntity& subscription : m_state.subscribedChannels) {
        if (subscription.streamId == event.streamId && subscription.isMuted != muted) {
            subscription.isMuted = muted;
            listed = true;
        }
    }
    // Without a chat row the result tells whether a listed subscription changed; with a row it is
    // true even if the setting was the same before.
    const std::optional<qsizetype> row = m_indexes.channelRow(event.streamId);
    if (!row)
        return listed;
    m_state.chats[*row].isMuted = muted;
    touch(m_state.chats[*row].chatId);
    return true;
}

bool ChatEvents::subscriptionsAdded(const QList<SubscriptionEntity>& subscriptions)
{
    bool changed = false;
    for (const SubscriptionEntity& added : subscriptions) {
        // An entry for the same channel is replaced rather than joined by a second one. The result
        // is therefore false only for an empty list.
        auto listed = std::find_if(m_state.subscribedChannels.begin(), m_state.subscribedChannels.end(),
                                   [&](const SubscriptionEntity& s) { return s.streamId == added.streamId; });
        if (listed == m_state.subscribedChannels.end())
            m_state.subscribedChannels.append(added);
        else
            *listed = added;
        changed = true;
        const std::optional<qsizetype> row = m_indexes.channelRow(added.streamId);
        if (!row)
            continue;
        ChatEntity& chat = m_state.chats[*row];
        // The chat is marked only when its colour or mute setting differs from the new
        // subscription.
        if (chat.colorString != added.color || chat.isMuted != added.isMuted) {
            chat.colorString = added.color;
            chat.isMuted = added.isMuted;
            touch(chat.chatId);
        }
    }
    return changed;
}

bool ChatEvents::subscriptionsRemoved(const QList<SubscriptionEntity>& subscriptions)
{
    bool changed = false;
    for (const SubscriptionEntity& ended : subscriptions) {
        const qint64 streamId = ended.streamId;
        // The |= evaluates its right side each time, so the removal also runs when changed is
        // already true.
        changed |= m_state.subscribedChannels.removeIf(
                       [streamId](const SubscriptionEntity& s) { return s.streamId == streamId; }) > 0;
        const auto ofChannel = [streamId](const MessagePtr& m) {
            return m->type == MessageType::stream && m->streamId == streamId;
        };
        // The index entries go while the lists still hold the messages; after the removals below
        // nothing would tell which ids to drop.
        for (const MessagePtr& message : std::as_const(m_state.messages)) {
            if (ofChannel(message))
                m_indexes.removeMessage(*message);
        }
        for (const MessagePtr& message : std::as_const(m_state.unreadMessages)) {
            if (ofChannel(message))
                m_indexes.removeUnread(message->id);
        }
        changed |= m_state.messages.removeIf(ofChannel) > 0;
        m_state.unreadMessages.removeIf(ofChannel);
        const std::optional<qsizetype> row = m_indexes.channelRow(streamId);
        if (!row)
            continue;
        // The id and the unread state are read before the row goes, as the row number then no
        // longer stands for this chat.
        const qint64 chatId = m_state.chats[*row].chatId;
        if (!m_state.chats[*row].unreadMessages.isEmpty())
            unreadChanged(chatId);
        removeChatRow(*row);
        touch(chatId);
        changed = true;
    }
    return changed;
}

// Sets how one topic is shown. It has no effect when the channel has no row, its topics are not
// loaded or the topic is not listed.
bool ChatEvents::userTopic(const UserTopicEventEntity& event)
{
    const std::optional<qsizetype> row = m_indexes.channelRow(event.streamId);
    if (!row)
        return false;
    ChatEntity& chat = m_state.chats[*row];
    TopicEntity* topic = topicNamed(chat, event.topicName);
    if (!topic)
        return false;
    topic->visibilityPolicy = event.visibilityPolicy;
    touch(chat.chatId);
    return true;
}
