#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QQuickImageProvider>
#include <memory>

// The bytes of the composer's in-memory image uploads (pasted or dropped),
// by a token per upload. The composer writes them on the UI thread; the
// engine may decode on its loader thread.
class UploadPreviewStore {
public:
    void put(const QString& token, const QByteArray& bytes);
    void keepOnly(const QList<QString>& tokens);
    QByteArray bytes(const QString& token) const;

private:
    mutable QMutex m_mutex;
    QHash<QString, QByteArray> m_bytes;
};

// Decodes a stored upload's bytes for "image://<id>/<token>".
class UploadPreviewProvider : public QQuickImageProvider {
public:
    explicit UploadPreviewProvider(std::shared_ptr<const UploadPreviewStore> store);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    std::shared_ptr<const UploadPreviewStore> m_store;
};
