#pragma once

#include "core/utils/file_picking.h"

#include <functional>

// (bytes sent so far, total bytes)
using UploadProgress = std::function<void(qint64, qint64)>;

// One picked file to upload.
struct UploadFileRequestEntity {
    PickedFile file;

    bool operator==(const UploadFileRequestEntity&) const = default;
};
