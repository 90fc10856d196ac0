/*
 * Turns the loaded messages into display rows, newest first. build() settles the first unread
 * message and the unread count before it makes any row, because rowAt() reads both for the marker.
 * Bodies are cached by message id and reused while the content is the same, so a rebuild keeps the
 * converted documents. The cached day, the first unread id and the bodies last from one
 * startConversation() to the next.
 */
#include "features/messages/message_list_builder.h"

#include <QDateTime>
#include <vector>

MessageListBuilder::MessageListBuilder(Converter converter)
    : m_converter(std::make_shared<const Converter>(std::move(converter)))
{
}

void MessageListBuilder::startConversation()
{
    m_firstUnreadKnown = false;
    m_firstUnreadId.reset();
    m_firstUnreadAtEdge = false;
    m_bodies.clear();
    // The time zone may have changed since.
    m_dayStart = m_dayEnd = 0;
}

int MessageListBuilder::dayOf(qint64 timestamp)
{
    // The span is half open: a timestamp equal to its end belongs to the next day. With both ends
    // 0 it is empty, so nothing matches and the day is worked out anew.
    if (timestamp >= m_dayStart && timestamp < m_dayEnd)
        return m_dayKey;
    const QDate date = QDateTime::fromSecsSinceEpoch(timestamp).toLocalTime().date();
    m_dayKey = date.year() * 10000 + date.month() * 100 + date.day();
    // A day's span is taken from its local midnights, so a day of 23 or 25
    // hours keeps its length.
    const qint64 start = date.startOfDay().toSecsSinceEpoch();
    const qint64 end = date.addDays(1).startOfDay().toSecsSinceEpoch();
    // A span that does not contain its own timestamp is not kept, as it would give later calls a
    // wrong day.
    if (start <= timestamp && timestamp < end) {
        m_dayStart = start;
        m_dayEnd = end;
    } else {
        m_dayStart = m_dayEnd = 0;
    }
    return m_dayKey;
}

// Takes ids 10 (read), 11 and 12 (unread, from others) and 13 (the marker), oldest first: the walk
// goes from index 3 to 1 and the marker moves to 11. Were 10 unread as well, it would move to 10
// and stay open for the next page.
bool MessageListBuilder::refineFirstUnread(const QList<MessageEntity>& oldestFirst)
{
    if (!m_firstUnreadAtEdge || !m_firstUnreadId)
        return false;
    qsizetype at = -1;
    for (qsizetype i = 0; i < oldestFirst.size(); ++i) {
        if (oldestFirst[i].id == *m_firstUnreadId) {
            at = i;
            break;
        }
    }
    // Nothing older came yet (or the message went: the marker stays put).
    if (at <= 0)
        return false;
    // The row itself may have been read meanwhile: what counts is the run of
    // unread messages of others above it.
    while (at > 0 && oldestFirst[at - 1].isUnread() && oldestFirst[at - 1].senderId != m_myUserId)
        --at;
    // Index 0 means that the next page may hold more of the run. Otherwise a read or own message
    // bounds it, and later calls return at once.
    m_firstUnreadAtEdge = at == 0;
    if (oldestFirst[at].id == *m_firstUnreadId)
        return false;
    m_firstUnreadId = oldestFirst[at].id;
    return true;
}

std::optional<qsizetype> MessageListBuilder::findFirstUnreadIndex(const QList<MessageEntity>& newestFirst,
                                                                   qint64 myUserId)
{
    // Walks from the oldest end. Newest first, unread, unread, read gives index 1: index 2 is
    // skipped as read, and index 1 has a read message below it.
    for (qsizetype i = newestFirst.size() - 1; i >= 0; --i) {
        const MessageEntity& message = newestFirst[i];
        if (!message.isUnread() || message.senderId == myUserId)
            continue;
        if (i + 1 >= newestFirst.size())
            return i;
        const MessageEntity& older = newestFirst[i + 1];
        if (older.senderId == myUserId || !older.isUnread())
            return i;
    }
    return std::nullopt;
}

MessageUIOrder MessageListBuilder::orderAt(const QList<MessageEntity>& newestFirst, qsizetype index)
{
    const MessageEntity* newer = index > 0 ? &newestFirst[index - 1] : nullptr;
    const MessageEntity* older = index + 1 < newestFirst.size() ? &newestFirst[index + 1] : nullptr;
    return orderBetween(newestFirst[index].senderId, newer, older);
}

// Senders A, A, A, B, newest first, give last, middle, first and single. The newest row has no
// newer neighbour, so it is lastSingle when it is also the start of its run.
MessageUIOrder MessageListBuilder::orderBetween(qint64 sender, const MessageEntity* newer, const MessageEntity* older)
{
    const bool startsRun = !older || older->senderId != sender;
    if (!newer)
        return startsRun ? MessageUIOrder::lastSingle : MessageUIOrder::last;
    const bool endsRun = newer->senderId != sender;
    if (startsRun)
        return endsRun ? MessageUIOrder::single : MessageUIOrder::first;
    return endsRun ? MessageUIOrder::last : MessageUIOrder::middle;
}

std::shared_ptr<const LazyMessageDocument> MessageListBuilder::bodyOf(const MessageEntity& message)
{
    auto found = m_bodies.find(message.id);
    if (found != m_bodies.end()) {
        const QString& cached = found->content;
        // Copies of a QString share their buffer, so an unedited message mostly matches by address
        // and length; the full comparison is for equal text in another buffer.
        if ((cached.constData() == message.content.constData() && cached.size() == message.content.size())
            || cached == message.content)
            return found->body;
    }
    // Everything the conversion needs is captured by value, so it can run after the builder is
    // gone. The address is fixed here too: a later setBaseUrl() does not change this body.
    auto body = std::make_shared<const LazyMessageDocument>(
        [converter = m_converter, conversions = m_conversions, id = message.id, content = message.content,
         baseUrl = m_baseUrl] {
            ++*conversions;
            return (*converter)(id, content, baseUrl);
        });
    // Replaces the entry of an edited message; rows that still hold the former body keep it alive.
    m_bodies.insert(message.id, {message.content, body});
    return body;
}

MessageListRow MessageListBuilder::rowAt(const MessageEntity& message, int day, Neighbour newer, Neighbour older)
{
    return rowAt(message, day, newer, older, bodyOf(message));
}

MessageListRow MessageListBuilder::rowAt(const MessageEntity& message, int day, Neighbour newer, Neighbour older,
                                         std::shared_ptr<const LazyMessageDocument> body) const
{
    MessageListRow row;
    row.message = message;
    row.day = day;
    row.order = orderBetween(message.senderId, newer.message, older.message);
    // The newest row has no newer neighbour and is never marked as a new day.
    row.isNewDay = newer.message && day != newer.day;
    row.isMyMessage = m_myUserId >= 0 && message.senderId == m_myUserId;
    row.isSelected = m_selectedIds.contains(message.id);
    // The oldest loaded row gets neither separators nor the marker, even if it is the first unread
    // message; the marker appears once an older message is loaded.
    if (older.message) {
        row.separatorNewDay = older.day != day;
        row.separatorNewTopic = older.message->subject != message.subject;
        row.showUnreadMarker = m_firstUnreadId == message.id;
        // With 3 unread messages loaded and 8 known to the chat list, the marker shows 8.
        row.markerUnreadCount = row.showUnreadMarker ? markerCount() : 0;
    }
    row.body = std::move(body);
    return row;
}

QList<MessageListRow> MessageListBuilder::build(const QList<MessageEntity>& oldestFirst)
{
    QList<MessageEntity> newestFirst;
    newestFirst.reserve(oldestFirst.size());
    for (auto it = oldestFirst.crbegin(); it != oldestFirst.crend(); ++it)
        newestFirst.append(*it);

    // An empty list leaves the search open for the next build. Once a list with messages was
    // searched, a result of none is kept as well, and messages arriving later get no marker.
    if (!m_firstUnreadKnown && !newestFirst.isEmpty()) {
        m_firstUnreadKnown = true;
        if (const auto index = findFirstUnreadIndex(newestFirst, m_myUserId)) {
            m_firstUnreadId = newestFirst[*index].id;
            m_firstUnreadAtEdge = *index == newestFirst.size() - 1;
        }
    } else {
        refineFirstUnread(oldestFirst);
    }

    // Counted from scratch, which replaces whatever addUnread() added since the last build.
    m_unreadCount = 0;
    // Worked out before the rows, since each row needs its neighbours' days besides its own.
    std::vector<int> days;
    days.reserve(std::size_t(newestFirst.size()));
    for (const MessageEntity& message : newestFirst) {
        m_unreadCount += message.isUnread() ? 1 : 0;
        days.push_back(dayOf(message.timestamp));
    }

    QList<MessageListRow> rows;
    rows.reserve(newestFirst.size());
    QSet<qint64> present;
    present.reserve(newestFirst.size());
    for (qsizetype i = 0; i < newestFirst.size(); ++i) {
        present.insert(newestFirst[i].id);
        // Points into newestFirst, which must not change while the rows are made.
        const Neighbour newer = i > 0 ? Neighbour{&newestFirst[i - 1], days[std::size_t(i - 1)]} : Neighbour{};
        const Neighbour older =
            i + 1 < newestFirst.size() ? Neighbour{&newestFirst[i + 1], days[std::size_t(i + 1)]} : Neighbour{};
        rows.append(rowAt(newestFirst[i], days[std::size_t(i)], newer, older));
    }
    // A repeated id enters the set once, so 6 messages with 5 different ids give false.
    m_idsUnique = present.size() == newestFirst.size();
    // Bodies of messages gone from the list are dropped with them.
    if (m_bodies.size() > present.size()) {
        // Each id present has a body by now, so a larger cache must hold some that left. erase()
        // returns the next entry, which keeps the walk valid.
        for (auto it = m_bodies.begin(); it != m_bodies.end();)
            it = present.contains(it.key()) ? std::next(it) : m_bodies.erase(it);
    }
    return rows;
}
