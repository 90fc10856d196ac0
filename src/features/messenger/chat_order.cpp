/*
 * Sorts chats by small keys instead of moving whole entities: each chat is reduced to a key that
 * remembers its row, the keys are sorted, and the entities are copied out in that order. A full
 * sort splits the keys into pinned and other chats, orders each group by its own comparison and
 * joins them. Comparing just two chats uses the same key builder and comparisons, so a change to
 * these helpers affects both routes alike.
 */
#include "features/messenger/chat_order.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace {

// What the comparison of two chats reads, taken once per chat.
struct SortKey {
    // Index into the list being sorted, used to fetch the entity afterwards; no comparison reads
    // it, so goesBefore() passes 0.
    qsizetype row = 0;
    qint64 msecs = 0;
    bool unread = false;
    bool channel = false;
    bool muted = false;
    // Borrowed from the caller's pin records, so a key must not outlive them; null for an unpinned
    // chat.
    const PinnedChatEntity* pin = nullptr;
};

SortKey keyOf(const ChatEntity& chat, qsizetype row, const PinnedChatEntity* pin)
{
    SortKey key;
    key.row = row;
    // A chat without a valid date counts as the epoch, which puts it behind later dates among
    // otherwise equal keys.
    key.msecs = chat.lastMessageDate.isValid() ? chat.lastMessageDate.toMSecsSinceEpoch() : 0;
    key.unread = !chat.unreadMessages.isEmpty();
    key.channel = chat.type == ChatType::channel;
    key.muted = chat.isMuted;
    key.pin = pin;
    return key;
}

bool pinnedBefore(const SortKey& a, const SortKey& b)
{
    const int byMeta = ChatOrder::comparePinnedMeta(a.pin, b.pin);
    if (byMeta != 0)
        return byMeta < 0;
    return a.msecs > b.msecs;
}

// 0 for the chats a preference puts first, each preference a key of its
// own ahead of the date: unread personal chats, then unread unmuted channels.
int priorityOf(const SortKey& key, ChatSortPreferences preferences)
{
    if (preferences.prioritizePersonalUnread && key.unread && !key.channel)
        return 0;
    // With both preferences on, an unread muted channel still gets 2 and competes by date with the
    // chats already read.
    if (preferences.prioritizeUnmutedUnreadChannels && key.unread && key.channel && !key.muted)
        return 1;
    return 2;
}

// The keys come one after the other, so the order is transitive: the
// binary search that places one changed chat agrees with a whole sort.
bool otherBefore(const SortKey& a, const SortKey& b, ChatSortPreferences preferences)
{
    const int aPriority = priorityOf(a, preferences);
    const int bPriority = priorityOf(b, preferences);
    if (aPriority != bPriority)
        return aPriority < bPriority;
    return a.msecs > b.msecs;
}

qint64 updateMsecs(const PinnedChatEntity& pin)
{
    return pin.updatedAt && pin.updatedAt->isValid() ? pin.updatedAt->toMSecsSinceEpoch() : 0;
}

} // namespace

int ChatOrder::comparePinnedMeta(const PinnedChatEntity* a, const PinnedChatEntity* b)
{
    if (!a || !b)
        return a ? -1 : (b ? 1 : 0);
    // Indexes 2 and 5 decide at once with -1; 3 and 3, or two absent ones, fall through to the
    // update times.
    if (a->orderIndex && b->orderIndex && *a->orderIndex != *b->orderIndex)
        return *a->orderIndex < *b->orderIndex ? -1 : 1;
    if (a->orderIndex.has_value() != b->orderIndex.has_value())
        return a->orderIndex ? -1 : 1;
    const qint64 aUpdated = updateMsecs(*a);
    const qint64 bUpdated = updateMsecs(*b);
    if (aUpdated == bUpdated)
        return 0;
    return aUpdated > bUpdated ? -1 : 1;
}

QList<ChatEntity> ChatOrder::sorted(const QList<ChatEntity>& chats, const QList<PinnedChatEntity>& pins,
                                    ChatSortPreferences preferences)
{
    // The pointers refer to elements of `pins`, which stays unmodified for the whole call.
    QHash<qint64, const PinnedChatEntity*> pinByChat;
    for (const PinnedChatEntity& pin : pins)
        pinByChat.insert(pin.chatId, &pin);

    std::vector<SortKey> pinned;
    std::vector<SortKey> others;
    others.reserve(size_t(chats.size()));
    for (qsizetype row = 0; row < chats.size(); ++row) {
        const PinnedChatEntity* pin = pinByChat.value(chats[row].chatId, nullptr);
        (pin ? pinned : others).push_back(keyOf(chats[row], row, pin));
    }
    // Stable, so chats with equal keys keep their order from the input.
    std::stable_sort(pinned.begin(), pinned.end(), pinnedBefore);
    std::stable_sort(others.begin(), others.end(),
                     [preferences](const SortKey& a, const SortKey& b) { return otherBefore(a, b, preferences); });

    QList<ChatEntity> result;
    result.reserve(chats.size());
    for (const SortKey& key : pinned) {
        result.append(chats[key.row]);
        // Set on the copy in the result; the caller's list keeps its old flags.
        result.last().isPinned = true;
    }
    for (const SortKey& key : others) {
        result.append(chats[key.row]);
        result.last().isPinned = false;
    }
    return result;
}

bool ChatOrder::goesBefore(const ChatEntity& a, const PinnedChatEntity* aPin, const ChatEntity& b,
                           const PinnedChatEntity* bPin, ChatSortPreferences preferences)
{
    const SortKey left = keyOf(a, 0, aPin);
    const SortKey right = keyOf(b, 0, bPin);
    if (aPin || bPin)
        return pinnedBefore(left, right);
    return otherBefore(left, right, preferences);
}

QList<ChatEntity> ChatOrder::search(const QList<ChatEntity>& chats, const QString& query)
{
    // An empty query would match every title, since each string contains the empty one.
    const QString needle = query.toLower();
    QList<ChatEntity> found;
    for (const ChatEntity& chat : chats) {
        if (chat.displayTitle.toLower().contains(needle))
            found.append(chat);
    }
    return found;
}
