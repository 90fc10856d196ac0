#pragma once

#include "domain/all_chats/entities/folder_entity.h"
#include "domain/chats/entities/chat_entity.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

// The unread message ids of every folder, kept up to date one chat at a
// time: a change of one chat's unread set touches only the folders holding
// that chat (the system folder holds every chat), never every chat. It
// remembers the ids it last counted for each chat, so it must see every
// change of the chats' unread sets and of the folders' members; reset()
// starts it afresh from a full count.
class FolderUnreadCounter {
public:
    // The ids of a chat that its folders count. What the user muted is left
    // out, as the organizations' unread badges leave it out: by default all
    // of a muted channel.
    using Counted = std::function<OrderedIdSet(const ChatEntity&)>;
    static OrderedIdSet countedByDefault(const ChatEntity& chat);

    // The full count: for every folder the counted unread ids of all chats
    // it holds, in chat order. The folders come back in their order.
    static QList<FolderEntity> recalculate(const QList<ChatEntity>& chats, QList<FolderEntity> folders,
                                           const Counted& counted = countedByDefault);

    // Forgets what it knew and counts everything again.
    void reset(const QList<ChatEntity>& chats, QList<FolderEntity>& folders, const Counted& counted = countedByDefault);
    // The chat's counted unread set is now `unread` (empty for a chat that is gone).
    void chatChanged(qint64 chatId, const OrderedIdSet& unread, QList<FolderEntity>& folders);
    // The folder now holds the chat, or no longer does (the caller changes
    // its members, and calls this only for a real change).
    void membershipChanged(qint64 chatId, bool member, FolderEntity& folder);
    // The folder left the list.
    void folderRemoved(const QString& uuid) { m_folders.remove(uuid); }

private:
    // Counts per message id, so that an id two chats share leaves only with the last.
    struct Tally {
        QHash<qint64, int> counts;
        OrderedIdSet ids;
    };
    static bool holds(const FolderEntity& folder, qint64 chatId);
    void add(Tally& tally, const OrderedIdSet& ids);
    void remove(Tally& tally, const OrderedIdSet& ids);

    QHash<qint64, OrderedIdSet> m_chats;
    QHash<QString, Tally> m_folders;
};
