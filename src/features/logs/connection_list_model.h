#pragma once

#include "core/models/diffing_list_model.h"

#include <QString>
#include <optional>

// One real-time connection as the log page's card shows it, read once.
struct ConnectionSnapshot {
    qint64 organizationId = -1;
    QString baseUrl;
    qint64 lastEventId = -1;
    std::optional<QString> queueId;
    bool isActive = false;

    bool operator==(const ConnectionSnapshot&) const = default;
};

// The log page's connection cards: values as they were when last read,
// keyed by organization id.
class ConnectionListModel : public DiffingListModel<ConnectionSnapshot> {
    Q_OBJECT
public:
    enum Role { OrganizationIdRole = Qt::UserRole + 1, BaseUrlRole, LastEventIdRole, QueueIdRole, IsActiveRole };
    Q_ENUM(Role)

    using DiffingListModel::DiffingListModel;

    QHash<int, QByteArray> roleNames() const override;

protected:
    qint64 keyOf(const ConnectionSnapshot& row) const override { return row.organizationId; }
    QVariant roleData(const ConnectionSnapshot& row, int role) const override;
};
