#include "data/all_chats/dto/create_folder_dto.h"

#include "core/utils/ordered_json.h"

OrderedJson CreateFolderDto::toJson() const
{
    return OrderedJson::object({
        {QStringLiteral("title"), title},
        {QStringLiteral("background_color_value"), qint64(backgroundColorValue)},
        {QStringLiteral("unread_messages"), OrderedJson::array()},
        {QStringLiteral("system_type"), enumToWire(systemType)},
    });
}
