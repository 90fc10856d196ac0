#pragma once

#include "domain/common/entities/response_entity.h"
#include "domain/messages/entities/uploaded_file_entity.h"

// Where the server keeps an uploaded file: its server-relative URL
// ("/user_uploads/...") and the file name it kept.
struct UploadFileResponseEntity : ResponseEntity {
    QString url;
    QString filename;

    bool operator==(const UploadFileResponseEntity&) const = default;

    UploadedFileEntity toUploadedFileEntity(const QString& localId, const QString& path, qint64 size,
                                            UploadFileType type, const QByteArray& bytes) const
    {
        UploadedFileEntity entity;
        entity.localId = localId;
        entity.filename = filename;
        entity.size = size;
        entity.type = type;
        entity.path = path;
        entity.bytes = bytes;
        entity.url = url;
        return entity;
    }
};
