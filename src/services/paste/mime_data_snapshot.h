#pragma once

#include "services/paste/clipboard_reader.h"

#include <QHash>
#include <QList>
#include <QUrl>

class QMimeData;

// A copy of the clipboard's MIME data: the bytes of every image and
// document type it offers, its plain text, and the one local file of a
// "text/uri-list" (how Linux file managers copy a file), which counts as the
// type its extension names and is read from its path when asked for. An image
// offered only decoded counts as PNG.
class MimeDataSnapshot : public ClipboardSnapshot {
public:
    explicit MimeDataSnapshot(const QMimeData& data);

    bool canProvide(const QString& mimeType) const override;
    std::unique_ptr<ClipboardFile> file(const QString& mimeType) override;
    std::optional<QString> suggestedName() const override { return std::nullopt; }
    bool canProvidePlainText() const override { return m_hasText; }
    std::optional<QString> plainText() const override { return m_text; }

private:
    // The MIME type of the single copied local file, "" when there is none.
    QString localFileType() const;
    bool hasEncodedImage() const;
    void takeDecodedImage(const QMimeData& data);

    QHash<QString, QByteArray> m_bytes;
    QString m_localFile;
    bool m_hasText = false;
    std::optional<QString> m_text;
};
