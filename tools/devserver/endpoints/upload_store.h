#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

class DevServer;

namespace devserver {

// Uploaded files ("/user_uploads", served back under "/user_uploads/...")
// and tus 1.0.0 uploads in progress ("/tus"), with fault switches for the
// client's tests. Tests reach it with of(server).
class UploadStore : public QObject {
    Q_OBJECT
public:
    struct Attachment {
        qint64 id = 0;
        qint64 userId = 0;
        QString name;
        QString pathId;  // "<realm>/<xx>/<random>/<safe name>"
        qint64 size = 0;
        std::optional<qint64> createTime;  // milliseconds; absent leaves the key out
        QByteArray contentType;
        QByteArray data;
        QByteArray sha256;
    };

    struct TusUpload {
        QString id;
        qint64 userId = 0;
        qint64 length = 0;
        qint64 offset = 0;
        QString fileName;
        QByteArray contentType;
        QByteArray metadata;  // the Upload-Metadata text as received
        QByteArray data;      // the bytes received (from the first offset)
        QByteArray sha256;    // of `data`, once complete
        QList<QPair<qint64, qint64>> patches;  // (offset, length) of each PATCH taken
    };

    enum class LocationForm { AbsolutePath, AbsoluteUrl, Relative, Missing };

    static UploadStore& of(DevServer& server);
    explicit UploadStore(QObject* parent = nullptr);

    Attachment& addAttachment(qint64 userId, const QString& name, const QByteArray& data,
                              std::optional<qint64> createTime, const QByteArray& contentType = {});
    // Seeds an attachment of that size without keeping its bytes.
    Attachment& addAttachmentOfSize(qint64 userId, const QString& name, qint64 size, std::optional<qint64> createTime);
    QList<Attachment>& attachments() { return m_attachments; }
    const Attachment* attachmentByPath(const QString& pathId) const;

    TusUpload& createTus(qint64 userId, qint64 length, const QString& fileName, const QByteArray& contentType,
                         const QByteArray& metadata);
    TusUpload* tus(const QString& id) { return m_tus.contains(id) ? &m_tus[id] : nullptr; }
    const QHash<QString, TusUpload>& tusUploads() const { return m_tus; }
    // Takes the bytes of a finished upload into an attachment.
    void finishTus(TusUpload& upload);

    qint64 nowMs();

    // Fault switches.
    LocationForm locationForm = LocationForm::AbsolutePath;
    std::optional<qint64> presetOffset;           // new uploads start at this offset (a resume)
    std::optional<QByteArray> headOffsetOverride;  // written as Upload-Offset of every HEAD
    std::optional<qint64> acceptPartialBytes;     // the next PATCH takes only this many bytes
    std::optional<int> patchStatus;               // every PATCH answered with this status
    int dropPatches = 0;                          // the next PATCHes lose their connection
    // The next PATCH keeps only this many of its bytes, then loses its
    // connection before answering: a chunk cut off mid-way.
    std::optional<qint64> dropAfterPartialBytes;
    std::chrono::milliseconds headDelay{0};
    std::chrono::milliseconds patchDelay{0};
    std::chrono::milliseconds createDelay{0};
    bool keepTusBytes = true;  // false: only length and hash are kept (large uploads)

private:
    QString newPathId(const QString& name);

    QList<Attachment> m_attachments;
    QHash<QString, TusUpload> m_tus;
    qint64 m_nextAttachmentId = 1;
    qint64 m_nextTusId = 1;
    qint64 m_lastTime = 0;
};

} // namespace devserver
