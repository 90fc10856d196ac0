#pragma once

#include "domain/common/entities/response_entity.h"

// Where the server keeps an uploaded file: its server-relative URL
// ("/user_uploads/...") and the file name it kept.
struct UploadFileResponseEntity : ResponseEntity {
    QString url;
    QString filename;

    bool operator==(const UploadFileResponseEntity&) const = default;
};
