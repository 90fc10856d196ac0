/*
 * Holds uploaded files and tus uploads in memory for one server. A tus upload starts in createTus
 * and becomes an attachment in finishTus, which createTus calls itself when nothing is left to
 * send. Both kinds of record are handed out as references into the containers, so a reference must
 * not be kept across a later insertion.
 */
#include "devserver/endpoints/upload_store.h"

#include "devserver/dev_organization.h"
#include "devserver/dev_server.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace devserver {

UploadStore& UploadStore::of(DevServer& server)
{
    if (auto* existing = server.findChild<UploadStore*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new UploadStore(&server);
}

UploadStore::UploadStore(QObject* parent) : QObject(parent) {}

qint64 UploadStore::nowMs()
{
    // Strictly increasing, even for calls in one millisecond or after the clock steps back: if the
    // last value was 1000 and the clock still says 1000, this gives 1001.
    m_lastTime = std::max(m_lastTime + 1, QDateTime::currentMSecsSinceEpoch());
    return m_lastTime;
}

// The server keeps only safe characters of the name in the path.
QString UploadStore::newPathId(const QString& name)
{
    QString safe;
    // The ASCII limit matters because isLetterOrNumber() accepts letters of other scripts: "é
    // 1.png" becomes "__1.png".
    for (const QChar c : name)
        safe += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'-' || c == u'_' ? c : QChar(u'_');
    if (safe.isEmpty())
        safe = QStringLiteral("uploaded-file");
    const QString random = Organization::randomToken(24);
    return QStringLiteral("2/%1/%2/%3").arg(random.left(2).toLower(), random, safe);
}

UploadStore::Attachment& UploadStore::addAttachment(qint64 userId, const QString& name, const QByteArray& data,
                                                    std::optional<qint64> createTime, const QByteArray& contentType)
{
    Attachment attachment;
    attachment.id = m_nextAttachmentId++;
    attachment.userId = userId;
    attachment.name = name;
    attachment.pathId = newPathId(name);
    attachment.size = data.size();
    attachment.createTime = createTime;
    attachment.contentType = contentType;
    attachment.data = data;
    attachment.sha256 = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    m_attachments.append(attachment);
    return m_attachments.last();
}

UploadStore::Attachment& UploadStore::addAttachmentOfSize(qint64 userId, const QString& name, qint64 size,
                                                          std::optional<qint64> createTime)
{
    // The stored hash is that of empty data, while size is overwritten with the requested figure.
    Attachment& attachment = addAttachment(userId, name, {}, createTime);
    attachment.size = size;
    return attachment;
}

const UploadStore::Attachment* UploadStore::attachmentByPath(const QString& pathId) const
{
    for (const Attachment& attachment : m_attachments) {
        if (attachment.pathId == pathId)
            return &attachment;
    }
    return nullptr;
}

UploadStore::TusUpload& UploadStore::createTus(qint64 userId, qint64 length, const QString& fileName,
                                               const QByteArray& contentType, const QByteArray& metadata)
{
    TusUpload upload;
    upload.id = QStringLiteral("t%1").arg(m_nextTusId++);
    upload.userId = userId;
    upload.length = length;
    // A preset beyond the end is cut to the length: 500 for a 300-byte upload starts at 300 and so
    // completes at once.
    upload.offset = presetOffset ? std::min(*presetOffset, length) : 0;
    upload.fileName = fileName;
    upload.contentType = contentType;
    upload.metadata = metadata;
    // The map holds a copy, so finishing must work on the stored entry for its hash to be kept.
    m_tus.insert(upload.id, upload);
    TusUpload& stored = m_tus[upload.id];
    if (stored.offset == stored.length)
        finishTus(stored);  // nothing left to send (an empty file, or a preset offset at the end)
    return stored;
}

void UploadStore::finishTus(TusUpload& upload)
{
    if (keepTusBytes)
        upload.sha256 = QCryptographicHash::hash(upload.data, QCryptographicHash::Sha256);
    Attachment& attachment = addAttachment(upload.userId, upload.fileName, upload.data, nowMs(), upload.contentType);
    // The data can be shorter than the declared length after a preset offset or with keepTusBytes
    // off, so size and hash come from the upload.
    attachment.size = upload.length;
    attachment.sha256 = upload.sha256;
}

} // namespace devserver
