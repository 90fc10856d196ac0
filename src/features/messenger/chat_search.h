#pragma once

#include "features/messenger/chat_order.h"
#include "features/messenger/messenger_state.h"

#include <QList>
#include <QString>

class MessengerIndexes;
class MessengerStore;

// The chat list's order and what it shows of it: the sort preferences, the
// chats an event left out of place until the next sort, the selected
// folder's filter and the search within it.
class ChatSearch {
public:
    explicit ChatSearch(MessengerStore& store) : m_store(store) {}

    const QString& query() const { return m_query; }
    // Starts afresh: no search, nothing out of place.
    void reset();

    void search(const QString& query);
    void setPreferences(ChatSortPreferences preferences);
    void sort();
    // The search result follows the held state's rows.
    void applySearch();
    void filterByFolder();
    // A search shows copies of the rows: it follows a change of them in `next`.
    void followRows(MessengerState& next) const;

    // The chat was added unsorted: the next sorting event places it.
    void displaced(qint64 chatId) { m_displaced.append(chatId); }
    // An event's changed chats in `next`: those it re-dated wait for a sort;
    // a sorting event places them with the changed ones. What changed in
    // the rows comes back.
    QList<qint64> place(MessengerState& next, QList<qint64> changed, const QList<qint64>& redated, bool sorts,
                        MessengerIndexes& indexes);

private:
    MessengerStore& m_store;
    QString m_query;
    ChatSortPreferences m_preferences;
    // Chats a deletion re-dated (or a row added unsorted) since the last sort.
    QList<qint64> m_displaced;
};
