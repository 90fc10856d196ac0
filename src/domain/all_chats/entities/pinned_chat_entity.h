#pragma once

#include "domain/all_chats/entities/folder_item_entity.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A chat pinned within a folder, made from the folder item that carries the pin.
struct PinnedChatEntity {
    // The uuid of the folder item.
    QString id;
    qint64 chatId = 0;
    std::optional<qint64> orderIndex;
    QDateTime pinnedAt;
    std::optional<QDateTime> updatedAt;

    // The pin a folder item carries; nothing when it has no pin time.
    static std::optional<PinnedChatEntity> fromFolderItem(const FolderItemEntity& item)
    {
        if (!item.pinnedAt)
            return std::nullopt;
        return PinnedChatEntity{item.uuid, item.chatId, item.orderIndex, *item.pinnedAt, item.updatedAt};
    }

    friend bool operator==(const PinnedChatEntity&, const PinnedChatEntity&) = default;
};
