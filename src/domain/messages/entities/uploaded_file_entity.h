#pragma once

#include "domain/messages/entities/upload_file_entity.h"

// An attachment the server keeps, under its server-relative "/user_uploads/..." URL.
struct UploadedFileEntity : UploadFileEntity {
    QString url;
};
