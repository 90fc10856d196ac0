/*
 * Parses one folder item from JSON and converts it to the entity the repositories work with. The
 * order index and the pin time may be absent, and toEntity turns the time strings into date
 * values.
 */
#include "data/all_chats/dto/folder_item_dto.h"

#include "core/utils/json_reader.h"
#include "data/corvane/dto/wire_values.h"
#include "domain/all_chats/entities/folder_item_entity.h"

FolderItemDto FolderItemDto::fromJson(const JsonReader& reader)
{
    FolderItemDto dto;
    dto.uuid = reader.requireString(QStringLiteral("uuid"));
    dto.folderUuid = reader.requireString(QStringLiteral("folder_uuid"));
    dto.chatId = WireValues::requireTruncatedInt(reader, QStringLiteral("chat_id"));
    // Read as optional because an item can be created with a null order index, as
    // CreateFolderItemRequest allows.
    dto.orderIndex = WireValues::optionalTruncatedInt(reader, QStringLiteral("order_index"));
    dto.pinnedAt = reader.optionalString(QStringLiteral("pinned_at"));
    // A missing created_at fails the parse, although toEntity does not pass it on.
    dto.createdAt = reader.requireString(QStringLiteral("created_at"));
    dto.updatedAt = reader.requireString(QStringLiteral("updated_at"));
    return dto;
}

FolderItemEntity FolderItemDto::toEntity() const
{
    FolderItemEntity entity;
    entity.uuid = uuid;
    entity.folderUuid = folderUuid;
    entity.chatId = chatId;
    entity.orderIndex = orderIndex;
    entity.pinnedAt = WireValues::parseDateTime(pinnedAt);
    entity.updatedAt = WireValues::parseDateTime(updatedAt);
    return entity;
}
