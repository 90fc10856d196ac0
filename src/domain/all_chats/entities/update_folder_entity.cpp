/*
 * Turns a folder change into its transfer record.
 */
#include "domain/all_chats/entities/update_folder_entity.h"

#include "data/all_chats/dto/update_folder_dto.h"

UpdateFolderDto UpdateFolderEntity::toDto() const
{
    // The uuid is not part of the record, so the sender must pass it separately.
    return UpdateFolderDto{title, quint32(backgroundColor.rgba())};
}
