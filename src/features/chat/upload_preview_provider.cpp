/*
 * Keeps image bytes under tokens and decodes them on request, with one mutex guarding the table
 * between the writing and decoding threads.
 */
#include "features/chat/upload_preview_provider.h"

#include <QImage>

void UploadPreviewStore::put(const QString& token, const QByteArray& bytes)
{
    QMutexLocker lock(&m_mutex);
    m_bytes.insert(token, bytes);
}

void UploadPreviewStore::keepOnly(const QList<QString>& tokens)
{
    QMutexLocker lock(&m_mutex);
    // An empty token list clears the store.
    m_bytes.removeIf([&](const auto& entry) { return !tokens.contains(entry.key()); });
}

QByteArray UploadPreviewStore::bytes(const QString& token) const
{
    QMutexLocker lock(&m_mutex);
    // Returns an implicitly shared copy, so decoding runs after the lock is released; an unknown
    // token gives empty bytes and then a null image.
    return m_bytes.value(token);
}

UploadPreviewProvider::UploadPreviewProvider(std::shared_ptr<const UploadPreviewStore> store)
    : QQuickImageProvider(QQuickImageProvider::Image), m_store(std::move(store))
{
}

QImage UploadPreviewProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage image = QImage::fromData(m_store->bytes(id));
    // Scaling covers the requested box: 400x200 asked for at 100x100 becomes 200x100.
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}
