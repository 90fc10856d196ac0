#pragma once

#include <QString>
#include <optional>

class JsonReader;
struct FolderItemEntity;

// One chat placed in a folder, with its pin state in that folder.
struct FolderItemDto {
    QString uuid;
    QString folderUuid;
    qint64 chatId = 0;
    std::optional<qint64> orderIndex;
    // Set while the chat is pinned in the folder.
    std::optional<QString> pinnedAt;
    QString createdAt;
    QString updatedAt;

    static FolderItemDto fromJson(const JsonReader& reader);
    // Times parsed as ISO 8601; a time that does not parse gives none.
    FolderItemEntity toEntity() const;

    friend bool operator==(const FolderItemDto&, const FolderItemDto&) = default;
};
