#include "domain/messages/entities/upload_file_entity.h"

#include <QDateTime>

QString UploadFileEntity::makeLocalId(const QString& fileName)
{
    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    return QStringLiteral("upload_%1_%2").arg(micros).arg(fileName);
}
