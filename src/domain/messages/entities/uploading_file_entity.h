#pragma once

#include "domain/messages/entities/upload_file_entity.h"

// An attachment still being sent, with its progress.
struct UploadingFileEntity : UploadFileEntity {
    qint64 bytesSent = 0;
    std::optional<qint64> total;  // absent while unknown (a file of size 0)

    UploadingFileEntity copyWith(qint64 newBytesSent, std::optional<qint64> newTotal) const
    {
        UploadingFileEntity copy = *this;
        copy.bytesSent = newBytesSent;
        copy.total = newTotal;
        return copy;
    }
};
