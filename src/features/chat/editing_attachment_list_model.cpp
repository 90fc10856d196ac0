/*
 * Turns kept attachments into named QML values; the key exposed to delegates is the same raw link
 * text that identifies a row when the list is diffed.
 */
#include "features/chat/editing_attachment_list_model.h"

QHash<int, QByteArray> EditingAttachmentListModel::roleNames() const
{
    return {{NameRole, "name"}, {ExtensionRole, "extension"}, {UrlRole, "url"}, {IsImageRole, "isImage"},
            {KeyRole, "key"}};
}

QVariant EditingAttachmentListModel::roleData(const EditingAttachment& row, int role) const
{
    switch (role) {
    case NameRole: return row.name;
    case ExtensionRole: return row.extension;
    case UrlRole: return row.url;
    // Derived here, so delegates compare no enum values.
    case IsImageRole: return row.type == UploadFileType::Image;
    case KeyRole: return row.rawMatch;
    default: return {};
    }
}
