/*
 * Turns a folder change into the JSON body of the update request. Title and colour are both
 * written each time, even when only one differs.
 */
#include "data/all_chats/dto/update_folder_dto.h"

#include "core/utils/ordered_json.h"
#include "domain/all_chats/entities/update_folder_entity.h"

OrderedJson UpdateFolderDto::toJson() const
{
    return OrderedJson::object({
        {QStringLiteral("title"), title},
        {QStringLiteral("background_color_value"), qint64(backgroundColorValue)},
    });
}

UpdateFolderDto toDto(const UpdateFolderEntity& folder)
{
    return UpdateFolderDto{folder.title, quint32(folder.backgroundColor.rgba())};
}
