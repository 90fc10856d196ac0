/*
 * Wraps the picked file of an upload request in a wire-side record, unchanged.
 */
#pragma once

#include "core/utils/file_picking.h"
#include "domain/messages/entities/upload_file_request_entity.h"

struct UploadFileRequestDto {
    PickedFile file;
};

inline UploadFileRequestDto toDto(const UploadFileRequestEntity& request)
{
    return UploadFileRequestDto{request.file};
}
