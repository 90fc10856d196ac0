/*
 * Builds local upload ids from a time and a file name; the same name in the same microsecond gives
 * the same id.
 */
#include "domain/messages/entities/upload_file_entity.h"

#include <QDateTime>
#include <chrono>

QString UploadFileEntity::makeLocalId(const QString& fileName)
{
    return makeLocalId(fileName, nowMicros());
}

QString UploadFileEntity::makeLocalId(const QString& fileName, qint64 micros)
{
    // The file name goes in last, so a "%1" inside it is left untouched.
    return QStringLiteral("upload_%1_%2").arg(micros).arg(fileName);
}

qint64 UploadFileEntity::nowMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
