/*
 * Turns a folder to create into its transfer record.
 */
#include "domain/all_chats/entities/create_folder_entity.h"

#include "data/all_chats/dto/create_folder_dto.h"

CreateFolderDto CreateFolderEntity::toDto() const
{
    // rgba() packs the colour as 0xAARRGGBB, so opaque red becomes 0xffff0000.
    return CreateFolderDto{title, quint32(backgroundColor.rgba()), systemType};
}
