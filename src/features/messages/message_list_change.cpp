#include "features/messages/message_list_change.h"

#include <algorithm>

namespace {

bool sameData(const QString& a, const QString& b)
{
    return a.constData() == b.constData() && a.size() == b.size() && a.isNull() == b.isNull();
}

template <typename T>
bool sameData(const QList<T>& a, const QList<T>& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

template <typename T>
bool sameData(const std::optional<T>& a, const std::optional<T>& b)
{
    if (!a || !b)
        return !a && !b;
    return sameData(*a, *b);
}

bool sameData(const DisplayRecipient& a, const DisplayRecipient& b)
{
    if (a.isStream() != b.isStream())
        return false;
    return a.isStream() ? sameData(a.streamName(), b.streamName()) : sameData(a.recipients(), b.recipients());
}

} // namespace

bool MessageListChange::sharesEverything(const MessageEntity& a, const MessageEntity& b)
{
    // Every field of MessageEntity: a field added there must join this list.
    return a.id == b.id && a.isMeMessage == b.isMeMessage && a.senderId == b.senderId && a.type == b.type
        && a.streamId == b.streamId && a.timestamp == b.timestamp && a.recipientId == b.recipientId
        && sameData(a.avatarUrl, b.avatarUrl) && sameData(a.content, b.content)
        && sameData(a.senderFullName, b.senderFullName) && sameData(a.displayRecipient, b.displayRecipient)
        && sameData(a.flags, b.flags) && sameData(a.subject, b.subject) && sameData(a.reactions, b.reactions);
}

std::optional<MessageListChange> MessageListChange::between(const QList<MessageEntity>& before,
                                                            const QList<MessageEntity>& after, qsizetype maxTouched)
{
    const qsizetype oldSize = before.size();
    const qsizetype newSize = after.size();
    MessageListChange change;
    if (before.constData() == after.constData() && oldSize == newSize) {
        change.head = oldSize;
        return change;
    }
    while (change.head < oldSize && change.head < newSize && before[change.head].id == after[change.head].id)
        ++change.head;
    const qsizetype rest = std::min(oldSize, newSize) - change.head;
    while (change.tail < rest && before[oldSize - 1 - change.tail].id == after[newSize - 1 - change.tail].id)
        ++change.tail;
    change.removed = oldSize - change.head - change.tail;
    change.inserted = newSize - change.head - change.tail;
    if (change.head + change.tail == 0 || (change.removed > 0 && change.inserted > 0))
        return std::nullopt;
    for (qsizetype i = 0; i < change.head; ++i) {
        if (!sharesEverything(before[i], after[i]))
            change.touched.append(i);
    }
    for (qsizetype i = newSize - change.tail; i < newSize; ++i) {
        if (!sharesEverything(before[i + change.removed - change.inserted], after[i]))
            change.touched.append(i);
    }
    if (change.touched.size() > maxTouched)
        return std::nullopt;
    return change;
}
