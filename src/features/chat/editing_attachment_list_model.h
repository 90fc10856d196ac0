#pragma once

#include "core/models/diffing_list_model.h"
#include "domain/messages/entities/editing_attachment.h"

// The attachments kept from the message being edited, keyed by their link text.
class EditingAttachmentListModel : public DiffingListModel<EditingAttachment, QString> {
    Q_OBJECT
public:
    enum Role { NameRole = Qt::UserRole + 1, ExtensionRole, UrlRole, IsImageRole, KeyRole };
    Q_ENUM(Role)

    using DiffingListModel::DiffingListModel;

    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const EditingAttachment& row) const override { return row.rawMatch; }
    QVariant roleData(const EditingAttachment& row, int role) const override;
};
