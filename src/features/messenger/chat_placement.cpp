#include "features/messenger/chat_placement.h"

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

qsizetype ChatPlacement::insertionPoint(const QList<ChatEntity>& rest, const Moving& moving,
                                        const std::vector<qsizetype>& removedRows) const
{
    // Pinned rows lead the list; a chat is placed within its own section.
    qsizetype pinnedRows = 0;
    while (pinnedRows < rest.size() && rest[pinnedRows].isPinned)
        ++pinnedRows;
    qsizetype low = moving.pin ? 0 : pinnedRows;
    qsizetype high = moving.pin ? pinnedRows : rest.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        const ChatEntity& other = rest[middle];
        const PinnedChatEntity* otherPin = moving.pin ? pinOf(other.chatId) : nullptr;
        const bool otherFirst =
            ChatOrder::goesBefore(other, otherPin, moving.chat, moving.pin, m_preferences)
            || (!ChatOrder::goesBefore(moving.chat, moving.pin, other, otherPin, m_preferences)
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
        moving.push_back({*row, {}, pinOf(chatId), 0});
    }
    if (moving.empty())
        return;
    std::sort(moving.begin(), moving.end(), [](const Moving& a, const Moving& b) { return a.from < b.from; });
    std::vector<qsizetype> removedRows;
    for (const Moving& m : moving)
        removedRows.push_back(m.from);
    qsizetype low = removedRows.front();
    qsizetype high = removedRows.back();

    for (auto it = moving.rbegin(); it != moving.rend(); ++it) {
        it->chat = chats.takeAt(it->from);
        it->chat.isPinned = it->pin != nullptr;
    }
    for (Moving& m : moving)
        m.to = insertionPoint(chats, m, removedRows);
    // Chats bound for one gap go in the order the sort gives them, ties by present row.
    std::stable_sort(moving.begin(), moving.end(), [this](const Moving& a, const Moving& b) {
        if (a.to != b.to)
            return a.to < b.to;
        return ChatOrder::goesBefore(a.chat, a.pin, b.chat, b.pin, m_preferences);
    });
    // From the last gap to the first, so earlier insertion points stay valid.
    for (auto it = moving.rbegin(); it != moving.rend(); ++it)
        chats.insert(it->to, std::move(it->chat));
    for (qsizetype i = 0; i < qsizetype(moving.size()); ++i) {
        const qsizetype row = moving[size_t(i)].to + i;
        low = std::min(low, row);
        high = std::max(high, row);
    }
    indexes.reindexRows(chats, low, high);
}
