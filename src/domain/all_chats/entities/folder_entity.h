#pragma once

#include "core/enums/folder_system_type.h"
#include "core/utils/ordered_id_set.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// A folder of the chat list. Equal (and hashed) by uuid alone.
struct FolderEntity {
    QString uuid;
    // As the server sent them, not parsed.
    QString createdAt;
    QString updatedAt;
    QString title;
    QColor backgroundColor;
    QList<qint64> unreadMessages;
    FolderSystemType systemType = FolderSystemType::created;
    // Ids of the chats in the folder; filled by the chat list.
    OrderedIdSet folderItems;

    // Only the members and the unread ids change in a copy.
    FolderEntity copyWith(std::optional<OrderedIdSet> newFolderItems = std::nullopt,
                          std::optional<QList<qint64>> newUnreadMessages = std::nullopt) const
    {
        FolderEntity copy = *this;
        if (newFolderItems)
            copy.folderItems = std::move(*newFolderItems);
        if (newUnreadMessages)
            copy.unreadMessages = std::move(*newUnreadMessages);
        return copy;
    }

    friend bool operator==(const FolderEntity& a, const FolderEntity& b) { return a.uuid == b.uuid; }
    friend bool operator!=(const FolderEntity& a, const FolderEntity& b) { return !(a == b); }
};

inline size_t qHash(const FolderEntity& folder, size_t seed = 0)
{
    return qHash(folder.uuid, seed);
}
