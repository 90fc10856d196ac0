/*
 * Joins fetched pages and arriving messages to the list a conversation already holds, by message
 * id. Merging and prepending favour the loaded copy of a message, while a resync first drops the
 * loaded messages the page covers, so the page's copy wins there. The size helpers decide how much
 * to request before those joins happen.
 */
#include "features/chat/message_merging.h"

#include <QSet>
#include <algorithm>

namespace message_merging {

namespace {

QSet<qint64> idsOf(const QList<MessageEntity>& messages)
{
    QSet<qint64> ids;
    for (const MessageEntity& message : messages)
        ids.insert(message.id);
    return ids;
}

} // namespace

QList<MessageEntity> mergeInIdOrder(const QList<MessageEntity>& loaded, const QList<MessageEntity>& arriving)
{
    QList<MessageEntity> merged = loaded;
    QSet<qint64> known = idsOf(loaded);
    for (const MessageEntity& message : arriving) {
        // The loaded copy wins on a shared id, and recording each new id also drops repeats within
        // the arriving list.
        if (!known.contains(message.id)) {
            known.insert(message.id);
            merged.append(message);
        }
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const MessageEntity& a, const MessageEntity& b) { return a.id < b.id; });
    return merged;
}

QList<MessageEntity> resyncNewest(const QList<MessageEntity>& loaded, const QList<MessageEntity>& newestPage,
                                  bool pageReachesOldest)
{
    // An empty page that reaches the oldest message means an empty conversation; otherwise it
    // proves nothing and the loaded list stays.
    if (newestPage.isEmpty())
        return pageReachesOldest ? QList<MessageEntity>() : loaded;
    qint64 pageOldest = newestPage.constFirst().id;
    for (const MessageEntity& message : newestPage)
        pageOldest = std::min(pageOldest, message.id);
    qint64 loadedNewest = -1;
    for (const MessageEntity& message : loaded)
        loadedNewest = std::max(loadedNewest, message.id);
    QList<MessageEntity> kept;
    // A page that reaches the oldest message is the whole conversation; one
    // that does not overlap the loaded messages leaves them out, since what
    // lies between is unknown.
    if (!pageReachesOldest && pageOldest <= loadedNewest) {
        // With 1 to 10 loaded and a page of 8, 10, 11, 12, this keeps 1 to 7, so the deleted 9
        // disappears.
        for (const MessageEntity& message : loaded) {
            if (message.id < pageOldest)
                kept.append(message);
        }
    }
    return mergeInIdOrder(kept, newestPage);
}

QList<MessageEntity> prependOlder(const QList<MessageEntity>& older, const QList<MessageEntity>& loaded)
{
    const QSet<qint64> known = idsOf(loaded);
    QList<MessageEntity> joined;
    for (const MessageEntity& message : older) {
        if (!known.contains(message.id))
            joined.append(message);
    }
    // Nothing is sorted here, so the older page must already be in ascending id order.
    joined.append(loaded);
    return joined;
}

qint64 firstPageSize(std::optional<qint64> unreadCount, qint64 extra)
{
    constexpr qint64 pageSize = 25;
    // With `extra` 10, 25 unread gives 25 and 26 gives 36; an unknown count gives 25.
    return !unreadCount || *unreadCount <= pageSize ? pageSize : *unreadCount + extra;
}

qint64 outagePageSize(qsizetype held)
{
    return std::clamp<qint64>(held, 100, 1000);
}

} // namespace message_merging
