#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A clipboard format the paste takes, with the file extensions that name it.
struct PasteFormat {
    QString mimeType;
    // Extensions of files of this type, lower-case without the dot; the
    // first one is the one an image name is given when it has none.
    QStringList extensions;
};

namespace PasteFormats {

// PNG, JPEG, GIF, WebP: tried in this order.
const QList<PasteFormat>& images();
// PDF, Office documents, archives and packages: tried in this order.
const QList<PasteFormat>& documents();
// The image or document format a file name's extension names; null when none.
const PasteFormat* forFileName(const QString& name);

} // namespace PasteFormats
