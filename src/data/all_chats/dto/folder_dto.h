#pragma once

#include "core/enums/folder_system_type.h"

#include <QList>
#include <QString>

class JsonReader;
struct FolderEntity;

// A folder as the extension API returns it; every key is required.
struct FolderDto {
    QString uuid;
    QString createdAt;
    QString updatedAt;
    QString title;
    // The colour as unsigned 32-bit ARGB (alpha in the top byte).
    quint32 backgroundColorValue = 0;
    QList<qint64> unreadMessages;
    FolderSystemType systemType = FolderSystemType::created;

    static FolderDto fromJson(const JsonReader& reader);
    FolderEntity toEntity() const;

    friend bool operator==(const FolderDto&, const FolderDto&) = default;
};

// Reads a colour number: unsigned 32-bit ARGB, or the same bits written as a
// signed 32-bit integer; anything else raises WireFormatError.
quint32 readArgb(const JsonReader& reader, const QString& key);
