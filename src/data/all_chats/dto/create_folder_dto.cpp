/*
 * Turns a creation entity into a DTO, and the DTO into the JSON body of the request.
 */
#include "data/all_chats/dto/create_folder_dto.h"

#include "core/utils/ordered_json.h"
#include "domain/all_chats/entities/create_folder_entity.h"

OrderedJson CreateFolderDto::toJson() const
{
    // The colour is widened to qint64 so that it is written unsigned: opaque white goes out as
    // 4294967295, not -1.
    return OrderedJson::object({
        {QStringLiteral("title"), title},
        {QStringLiteral("background_color_value"), qint64(backgroundColorValue)},
        {QStringLiteral("unread_messages"), OrderedJson::array()},
        {QStringLiteral("system_type"), enumToWire(systemType)},
    });
}

CreateFolderDto toDto(const CreateFolderEntity& folder)
{
    return CreateFolderDto{folder.title, quint32(folder.backgroundColor.rgba()), folder.systemType};
}
