#pragma once

#include "domain/messages/entities/upload_file_type.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The common part of an attachment in the composer. Uploads are found by
// localId; the kinds deliberately have no value equality.
struct UploadFileEntity {
    QString localId;
    QString filename;
    qint64 size = 0;
    UploadFileType type = UploadFileType::File;
    std::optional<QString> path;  // absent or empty when the file came as bytes
    std::optional<QByteArray> bytes;

    // "upload_<microseconds since the epoch>_<file name>"
    static QString makeLocalId(const QString& fileName);
    // The same with the time given in microseconds since the epoch.
    static QString makeLocalId(const QString& fileName, qint64 micros);
    // Microseconds since the epoch, as the clock tells them.
    static qint64 nowMicros();
};
