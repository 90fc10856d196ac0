/*
 * Parses a folder from the server's JSON and converts it to the domain entity. The checks all
 * happen while reading, so toEntity only copies fields and unpacks the colour.
 */
#include "data/all_chats/dto/folder_dto.h"

#include "core/utils/json_reader.h"
#include "data/corvane/dto/wire_values.h"
#include "data/messages/dto/wire_number.h"
#include "domain/all_chats/entities/folder_entity.h"

// Both spellings of the same 32 bits end as one value: opaque black arrives as 4278190080 or as
// -16777216, and either becomes 0xFF000000.
quint32 readArgb(const JsonReader& reader, const QString& key)
{
    const qint64 value = WireValues::requireTruncatedInt(reader, key);
    // The cast below reduces modulo 2^32, so fail() has to throw first: 4294967296 would otherwise
    // turn into 0.
    if (value < qint64(INT32_MIN) || value > qint64(UINT32_MAX))
        reader.fail(key, "a 32-bit ARGB colour", reader.object().value(key));
    return quint32(value);
}

FolderDto FolderDto::fromJson(const JsonReader& reader)
{
    FolderDto dto;
    dto.uuid = reader.requireString(QStringLiteral("uuid"));
    dto.createdAt = reader.requireString(QStringLiteral("created_at"));
    dto.updatedAt = reader.requireString(QStringLiteral("updated_at"));
    dto.title = reader.requireString(QStringLiteral("title"));
    dto.backgroundColorValue = readArgb(reader, QStringLiteral("background_color_value"));
    dto.unreadMessages = WireNumber::requireList(reader, QStringLiteral("unread_messages"));
    dto.systemType = reader.requireEnum<FolderSystemType>(QStringLiteral("system_type"));
    return dto;
}

FolderEntity FolderDto::toEntity() const
{
    FolderEntity entity;
    entity.uuid = uuid;
    entity.createdAt = createdAt;
    entity.updatedAt = updatedAt;
    entity.title = title;
    // fromRgba keeps the alpha byte, whereas the QColor constructor taking a QRgb would make the
    // colour opaque.
    entity.backgroundColor = QColor::fromRgba(backgroundColorValue);
    entity.unreadMessages = unreadMessages;
    entity.systemType = systemType;
    return entity;
}
