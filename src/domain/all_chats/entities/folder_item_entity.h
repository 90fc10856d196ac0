#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// One chat placed in a folder on the server, with its pin state there.
struct FolderItemEntity {
    QString uuid;
    QString folderUuid;
    qint64 chatId = 0;
    // Place among the folder's pins.
    std::optional<qint64> orderIndex;
    // Set while the chat is pinned in the folder.
    std::optional<QDateTime> pinnedAt;
    std::optional<QDateTime> updatedAt;

    friend bool operator==(const FolderItemEntity&, const FolderItemEntity&) = default;
};
