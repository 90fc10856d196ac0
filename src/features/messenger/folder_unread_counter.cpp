#include "features/messenger/folder_unread_counter.h"

bool FolderUnreadCounter::holds(const FolderEntity& folder, qint64 chatId)
{
    return folder.systemType == FolderSystemType::all || folder.folderItems.contains(chatId);
}

OrderedIdSet FolderUnreadCounter::countedByDefault(const ChatEntity& chat)
{
    return chat.isMuted ? OrderedIdSet() : chat.unreadMessages;
}

QList<FolderEntity> FolderUnreadCounter::recalculate(const QList<ChatEntity>& chats, QList<FolderEntity> folders,
                                                     const Counted& counted)
{
    if (folders.isEmpty())
        return folders;
    QList<OrderedIdSet> sets(folders.size());
    for (const ChatEntity& chat : chats) {
        const OrderedIdSet unread = counted(chat);
        for (qsizetype i = 0; i < folders.size(); ++i) {
            if (!holds(folders[i], chat.chatId))
                continue;
            for (qint64 id : unread)
                sets[i].insert(id);
        }
    }
    for (qsizetype i = 0; i < folders.size(); ++i)
        folders[i].unreadMessages = sets[i].toList();
    return folders;
}

void FolderUnreadCounter::reset(const QList<ChatEntity>& chats, QList<FolderEntity>& folders, const Counted& counted)
{
    m_chats.clear();
    m_folders.clear();
    for (const FolderEntity& folder : folders)
        m_folders.insert(folder.uuid, Tally{});
    for (const ChatEntity& chat : chats) {
        if (chat.unreadMessages.isEmpty())
            continue;
        // A chat listed twice counts once, as its first row.
        if (m_chats.contains(chat.chatId))
            continue;
        const OrderedIdSet unread = counted(chat);
        if (unread.isEmpty())
            continue;
        m_chats.insert(chat.chatId, unread);
        for (const FolderEntity& folder : folders) {
            if (holds(folder, chat.chatId))
                add(m_folders[folder.uuid], unread);
        }
    }
    for (FolderEntity& folder : folders)
        folder.unreadMessages = m_folders[folder.uuid].ids.toList();
}

void FolderUnreadCounter::chatChanged(qint64 chatId, const OrderedIdSet& unread, QList<FolderEntity>& folders)
{
    const OrderedIdSet before = m_chats.value(chatId);
    if (before.sameOrder(unread))
        return;
    if (unread.isEmpty())
        m_chats.remove(chatId);
    else
        m_chats.insert(chatId, unread);
    // Only the ids that came or went: a read mark in a chat with thousands
    // unread moves one id through the folders, not all of them.
    OrderedIdSet gone;
    for (qint64 id : before) {
        if (!unread.contains(id))
            gone.insert(id);
    }
    OrderedIdSet came;
    for (qint64 id : unread) {
        if (!before.contains(id))
            came.insert(id);
    }
    if (gone.isEmpty() && came.isEmpty())
        return;
    for (FolderEntity& folder : folders) {
        if (!holds(folder, chatId))
            continue;
        Tally& tally = m_folders[folder.uuid];
        remove(tally, gone);
        add(tally, came);
        folder.unreadMessages = tally.ids.toList();
    }
}

void FolderUnreadCounter::membershipChanged(qint64 chatId, bool member, FolderEntity& folder)
{
    const auto unread = m_chats.constFind(chatId);
    if (unread == m_chats.constEnd())
        return;
    Tally& tally = m_folders[folder.uuid];
    if (member)
        add(tally, *unread);
    else
        remove(tally, *unread);
    folder.unreadMessages = tally.ids.toList();
}

void FolderUnreadCounter::add(Tally& tally, const OrderedIdSet& ids)
{
    for (qint64 id : ids) {
        if (tally.counts[id]++ == 0)
            tally.ids.insert(id);
    }
}

void FolderUnreadCounter::remove(Tally& tally, const OrderedIdSet& ids)
{
    // The ids that leave go together: a chat read at once takes thousands
    // of ids out of a folder holding tens of thousands.
    QSet<qint64> gone;
    for (qint64 id : ids) {
        const auto count = tally.counts.find(id);
        if (count == tally.counts.end())
            continue;
        if (--*count == 0) {
            tally.counts.erase(count);
            gone.insert(id);
        }
    }
    tally.ids.removeAll(gone);
}
