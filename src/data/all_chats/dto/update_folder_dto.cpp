#include "data/all_chats/dto/update_folder_dto.h"

#include "core/utils/ordered_json.h"

OrderedJson UpdateFolderDto::toJson() const
{
    return OrderedJson::object({
        {QStringLiteral("title"), title},
        {QStringLiteral("background_color_value"), qint64(backgroundColorValue)},
    });
}
