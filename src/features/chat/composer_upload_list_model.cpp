/*
 * Flattens each upload into a row of plain values and serves them to QML by role. show() rebuilds
 * the rows from the list it gets and passes them to setRows() of the base class; roleData() then
 * reads single fields back. The preview source comes from the callback given at construction.
 */
#include "features/chat/composer_upload_list_model.h"

#include "core/utils/file_names.h"

ComposerUploadListModel::ComposerUploadListModel(PreviewSource previewOf, QObject* parent)
    : DiffingListModel(parent), m_previewOf(std::move(previewOf))
{
}

QHash<int, QByteArray> ComposerUploadListModel::roleNames() const
{
    return {{LocalIdRole, "localId"},       {FileNameRole, "fileName"}, {ExtensionRole, "extension"},
            {SizeRole, "size"},             {IsImageRole, "isImage"},   {IsUploadingRole, "isUploading"},
            {BytesSentRole, "bytesSent"},   {TotalRole, "total"},       {PreviewSourceRole, "previewSource"},
            {UrlRole, "url"}};
}

void ComposerUploadListModel::show(const QList<ComposerUpload>& uploads)
{
    QList<ComposerUploadRow> rows;
    rows.reserve(uploads.size());
    for (const ComposerUpload& upload : uploads) {
        // Both alternatives convert to their shared base here, so the common fields are read in
        // one place.
        const UploadFileEntity& file = std::visit([](const auto& entry) -> const UploadFileEntity& { return entry; },
                                                  upload);
        ComposerUploadRow row;
        row.localId = file.localId;
        row.fileName = file.filename;
        row.extension = extensionOf(file.filename);
        row.size = file.size;
        row.isImage = file.type == UploadFileType::Image;
        // Asked on each show(), so the callback must give the same string for an unchanged upload;
        // rows compare this field too.
        row.previewSource = row.isImage ? m_previewOf(file) : QString();
        if (const auto* running = std::get_if<UploadingFileEntity>(&upload)) {
            row.isUploading = true;
            row.bytesSent = running->bytesSent;
            // An absent total becomes -1, which keeps it apart from a real total of 0.
            row.total = running->total.value_or(-1);
        } else {
            row.url = std::get<UploadedFileEntity>(upload).url;
        }
        rows.append(row);
    }
    setRows(rows);
}

QVariant ComposerUploadListModel::roleData(const ComposerUploadRow& row, int role) const
{
    switch (role) {
    case LocalIdRole: return row.localId;
    case FileNameRole: return row.fileName;
    case ExtensionRole: return row.extension;
    // Byte counts go out as double, the number type of JavaScript, exact up to 2^53.
    case SizeRole: return double(row.size);
    case IsImageRole: return row.isImage;
    case IsUploadingRole: return row.isUploading;
    case BytesSentRole: return double(row.bytesSent);
    case TotalRole: return double(row.total);
    case PreviewSourceRole: return row.previewSource;
    case UrlRole: return row.url;
    default: return {};
    }
}
