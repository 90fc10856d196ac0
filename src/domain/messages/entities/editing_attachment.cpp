/*
 * Builds an attachment record from the parts of a link, judging image or file by the name's
 * extension alone; the content is not looked at.
 */
#include "domain/messages/entities/editing_attachment.h"

#include <QStringList>

EditingAttachment EditingAttachment::fromLink(const QString& name, const QString& url, const QString& rawMatch)
{
    static const QStringList imageExtensions{QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                             QStringLiteral("gif"),  QStringLiteral("webp"), QStringLiteral("bmp"),
                                             QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("svg")};
    EditingAttachment attachment;
    attachment.name = name;
    // For "photo.png" the last dot is at 5, so the text from 6 on is "png". Without a dot, -1 + 1
    // starts at 0.
    attachment.extension = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    attachment.url = url;
    // Case-sensitive on purpose: "report.PNG" is shown as a file.
    attachment.type = imageExtensions.contains(attachment.extension) ? UploadFileType::Image : UploadFileType::File;
    attachment.rawMatch = rawMatch;
    return attachment;
}
