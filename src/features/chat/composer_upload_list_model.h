#pragma once

#include "core/models/diffing_list_model.h"
#include "features/chat/composer_upload.h"

#include <QString>
#include <functional>

// One upload tile of the composer.
struct ComposerUploadRow {
    QString localId;
    QString fileName;
    QString extension;
    qint64 size = 0;
    bool isImage = false;
    bool isUploading = false;
    qint64 bytesSent = -1;  // -1: unknown
    qint64 total = -1;      // -1: unknown
    QString previewSource;  // empty: no preview
    QString url;            // the server-relative URL of a finished upload

    bool operator==(const ComposerUploadRow&) const = default;
};

// The composer's uploads in the holder's order, keyed by local id, so a
// tile keeps its delegate (and its preview) while others come and go.
class ComposerUploadListModel : public DiffingListModel<ComposerUploadRow, QString> {
    Q_OBJECT
public:
    enum Role {
        LocalIdRole = Qt::UserRole + 1,
        FileNameRole,
        ExtensionRole,
        SizeRole,
        IsImageRole,
        IsUploadingRole,
        BytesSentRole,
        TotalRole,
        PreviewSourceRole,
        UrlRole,
    };
    Q_ENUM(Role)

    // `previewOf` gives an upload's preview source ("" for none).
    using PreviewSource = std::function<QString(const UploadFileEntity&)>;
    explicit ComposerUploadListModel(PreviewSource previewOf, QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
    void show(const QList<ComposerUpload>& uploads);

protected:
    QString keyOf(const ComposerUploadRow& row) const override { return row.localId; }
    QVariant roleData(const ComposerUploadRow& row, int role) const override;

private:
    PreviewSource m_previewOf;
};
