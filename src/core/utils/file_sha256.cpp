/*
 * Feeds the opened file to the hash as a device, which reads it in pieces; a failed open or read
 * throws.
 */
#include "core/utils/file_sha256.h"

#include "core/errors/app_error.h"

#include <QCryptographicHash>
#include <QFile>

QString fileSha256(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw AppError(QStringLiteral("Cannot read ") + path);
    return QString::fromLatin1(hash.result().toHex());
}
