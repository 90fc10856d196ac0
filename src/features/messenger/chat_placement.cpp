#include "features/messenger/chat_placement.h"

#include "core/utils/relocation.h"
#include "features/messenger/messenger_indexes.h"

#include <algorithm>
#include <vector>

namespace {

// The present row of the `restRow`-th row that stays, given the sorted rows taken out.
qsizetype presentRow(qsizetype restRow, const std::vector<qsizetype>& removedRows)
{
    qsizetype row = restRow;
    for (qsizetype removed : removedRows) {
        if (removed <= row)
            ++row;
        else
            break;
    }
    return row;
}

} // namespace

ChatPlacement::ChatPlacement(const QList<PinnedChatEntity>& pins, ChatSortPreferences preferences)
    : m_pins(pins), m_preferences(preferences)
{
}

const PinnedChatEntity* ChatPlacement::pinOf(qint64 chatId) const
{
    // A later record of a chat replaces an earlier one, as in the sort.
    for (qsizetype i = m_pins.size() - 1; i >= 0; --i) {
        if (m_pins[i].chatId == chatId)
            return &m_pins[i];
    }
    return nullptr;
}

qsizetype ChatPlacement::insertionPoint(const QList<ChatEntity>& chats, const Moving& moving,
                                        const std::vector<qsizetype>& removedRows) const
{
    // The rows that stay, read in place: the moving ones are skipped.
    const qsizetype restSize = chats.size() - qsizetype(removedRows.size());
    const auto rest = [&](qsizetype restRow) -> const ChatEntity& { return chats[presentRow(restRow, removedRows)]; };
    // Pinned rows lead the list; a chat is placed within its own section.
    qsizetype pinnedRows = 0;
    while (pinnedRows < restSize && rest(pinnedRows).isPinned)
        ++pinnedRows;
    qsizetype low = moving.pin ? 0 : pinnedRows;
    qsizetype high = moving.pin ? pinnedRows : restSize;
    const ChatEntity& chat = chats[moving.from];
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        const ChatEntity& other = rest(middle);
        const PinnedChatEntity* otherPin = moving.pin ? pinOf(other.chatId) : nullptr;
        const bool otherFirst = ChatOrder::goesBefore(other, otherPin, chat, moving.pin, m_preferences)
            || (!ChatOrder::goesBefore(chat, moving.pin, other, otherPin, m_preferences)
                && presentRow(middle, removedRows) < moving.from);
        if (otherFirst)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void ChatPlacement::place(QList<ChatEntity>& chats, const QList<qint64>& chatIds, MessengerIndexes& indexes) const
{
    std::vector<Moving> moving;
    for (qint64 chatId : chatIds) {
        const std::optional<qsizetype> row = indexes.chatRow(chatId);
        if (!row || std::any_of(moving.cbegin(), moving.cend(), [&](const Moving& m) { return m.from == *row; }))
            continue;
        moving.push_back({*row, pinOf(chatId), 0});
    }
    if (moving.empty())
        return;
    std::sort(moving.begin(), moving.end(), [](const Moving& a, const Moving& b) { return a.from < b.from; });
    std::vector<qsizetype> removedRows;
    for (Moving& m : moving) {
        removedRows.push_back(m.from);
        chats[m.from].isPinned = m.pin != nullptr;
    }
    for (Moving& m : moving)
        m.to = insertionPoint(chats, m, removedRows);
    if (moving.size() == 1) {
        // The common case: one row moves and only the rows it passes shift.
        const Moving& m = moving.front();
        moveItems(chats, m.from, 1, m.to);
        indexes.reindexRows(chats, std::min(m.from, m.to), std::max(m.from, m.to));
        return;
    }
    placeSeveral(chats, moving, removedRows, indexes);
}

void ChatPlacement::placeSeveral(QList<ChatEntity>& chats, std::vector<Moving>& moving,
                                 const std::vector<qsizetype>& removedRows, MessengerIndexes& indexes) const
{
    qsizetype low = removedRows.front();
    qsizetype high = removedRows.back();
    std::vector<ChatEntity> taken(moving.size());
    for (size_t i = moving.size(); i-- > 0;)
        taken[i] = chats.takeAt(moving[i].from);
    std::vector<size_t> order(moving.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Chats bound for one gap go in the order the sort gives them, ties by present row.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (moving[a].to != moving[b].to)
            return moving[a].to < moving[b].to;
        return ChatOrder::goesBefore(taken[a], moving[a].pin, taken[b], moving[b].pin, m_preferences);
    });
    // From the last gap to the first, so earlier insertion points stay valid.
    for (size_t i = order.size(); i-- > 0;)
        chats.insert(moving[order[i]].to, std::move(taken[order[i]]));
    for (size_t i = 0; i < order.size(); ++i) {
        const qsizetype row = moving[order[i]].to + qsizetype(i);
        low = std::min(low, row);
        high = std::max(high, row);
    }
    indexes.reindexRows(chats, low, high);
}
