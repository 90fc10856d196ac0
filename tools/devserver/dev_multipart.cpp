/*
 * Cuts a multipart body at its boundary lines and appends each part to the request's files or form
 * fields. It needs the headers and body to be filled in beforehand, and without a boundary in the
 * content type it leaves the request unchanged. A part counts only if another delimiter follows
 * it, so a truncated last part is dropped.
 */
#include "devserver/dev_multipart.h"

#include <QRegularExpression>

namespace devserver {

namespace {

QString dispositionValue(const QByteArray& disposition, const char* name)
{
    // The name must follow the start or a semicolon, which keeps "name" from matching inside
    // "filename". Escaped quotes do not end the value, but their backslashes stay in the result.
    const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1=\"((?:[^\"\\\\]|\\\\.)*)\"").arg(QLatin1String(name)));
    const auto match = pattern.match(QString::fromUtf8(disposition));
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

void parseMultipart(Request& request)
{
    const QByteArray contentType = request.header("Content-Type");
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return;
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    qsizetype position = request.body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        if (request.body.mid(position, 2) == "--")
            break;
        position += 2;  // CRLF
        // The line break before a delimiter belongs to the delimiter, so it is searched for along
        // with it and stays out of the part's data.
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, position);
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(position, next - position);
        const qsizetype headerEnd = part.indexOf("\r\n\r\n");
        if (headerEnd >= 0) {
            QByteArray disposition;
            QByteArray partType;
            for (const QByteArray& line : part.left(headerEnd).split('\n')) {
                const qsizetype colon = line.indexOf(':');
                const QByteArray name = line.left(colon).trimmed().toLower();
                if (name == "content-disposition")
                    disposition = line.mid(colon + 1).trimmed();
                else if (name == "content-type")
                    partType = line.mid(colon + 1).trimmed();
            }
            const QByteArray data = part.mid(headerEnd + 4);
            const QString field = dispositionValue(disposition, "name");
            // The presence of a filename decides, even an empty one; other parts are read as UTF-8
            // text.
            if (disposition.contains("filename="))
                request.files.append({field, dispositionValue(disposition, "filename"), partType, data});
            else
                request.form.append({field, QString::fromUtf8(data)});
        }
        // Skipping the 2 bytes of the line break puts position on the delimiter itself, as the top
        // of the loop expects.
        position = next + 2;
    }
}

} // namespace devserver
