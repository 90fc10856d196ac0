/*
 * Each change of sort order, folder or query edits a copy of the held state and publishes it. The
 * search runs over folderChats(), so sort() and filterByFolder() publish their own change first
 * and then call applySearch(), which reads that new state. place() and followRows() instead edit a
 * state their caller holds and leave the publishing to it.
 */
#include "features/messenger/chat_search.h"

#include "features/messenger/chat_placement.h"
#include "features/messenger/messenger_store.h"

void ChatSearch::reset()
{
    m_query.clear();
    m_displaced.clear();
}

void ChatSearch::search(const QString& query)
{
    m_query = query.trimmed();
    applySearch();
}

void ChatSearch::setPreferences(ChatSortPreferences preferences)
{
    if (preferences == m_preferences)
        return;
    m_preferences = preferences;
    sort();
}

void ChatSearch::sort()
{
    MessengerState next = m_store.current();
    next.chats = ChatOrder::sorted(next.chats, next.pinnedChats, m_preferences);
    m_displaced.clear();
    m_store.publish(std::move(next));
    applySearch();
}

void ChatSearch::applySearch()
{
    // With no query and no result shown there is nothing to clear, so the publish is saved.
    if (m_query.isEmpty() && !m_store.current().filteredChats)
        return;
    MessengerState next = m_store.current();
    if (m_query.isEmpty())
        next.filteredChats.reset();
    else
        next.filteredChats = ChatOrder::search(next.folderChats(), m_query);
    m_store.publish(std::move(next));
}

void ChatSearch::filterByFolder()
{
    MessengerState next = m_store.current();
    const int index = next.selectedFolderIndex;
    // Index 0 filters nothing, nor does one past the end: with three folders, only 1 and 2 set a
    // filter.
    if (!next.folders.isEmpty() && index > 0 && index < next.folders.size())
        next.filteredChatIds = next.folders[index].folderItems;
    else
        next.filteredChatIds.reset();
    m_store.publish(std::move(next));
    applySearch();
}

void ChatSearch::followRows(MessengerState& next) const
{
    if (!m_query.isEmpty())
        next.filteredChats = ChatOrder::search(next.folderChats(), m_query);
}

QList<qint64> ChatSearch::place(MessengerState& next, QList<qint64> changed, const QList<qint64>& redated, bool sorts,
                                MessengerIndexes& indexes)
{
    // Example: changed {5}, redated {7} and no sort returns {5} while 7 waits. A later sorting
    // event with changed {9} places 9 and 7, and returns both.
    for (qint64 chatId : redated) {
        if (!m_displaced.contains(chatId))
            m_displaced.append(chatId);
    }
    if (sorts) {
        // The changed chats and those left out of place since the last sort.
        for (qint64 chatId : std::as_const(m_displaced)) {
            if (!changed.contains(chatId))
                changed.append(chatId);
        }
        ChatPlacement(next.pinnedChats, m_preferences).place(next.chats, changed, indexes);
        m_displaced.clear();
    }
    // A search shows copies of the rows: it follows every change of them.
    if (!changed.isEmpty())
        followRows(next);
    return changed;
}
