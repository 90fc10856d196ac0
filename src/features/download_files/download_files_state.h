#pragma once

#include "domain/download_files/entities/download_file_entity.h"

#include <QList>

struct DownloadFilesState {
    // In request order; appended and replaced in place, never removed.
    QList<DownloadFileEntity> files;
    // Cleared when a download starts, set when one ends (saved or failed).
    bool isFinished = true;
    // Raised whenever a listed download is requested again.
    int duplicateRequestTick = 0;

    bool operator==(const DownloadFilesState&) const = default;
};
