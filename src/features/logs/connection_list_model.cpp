/*
 * Maps one connection snapshot to the named values a card binds to; the role table and the
 * per-role switch must cover the same roles.
 */
#include "features/logs/connection_list_model.h"

QHash<int, QByteArray> ConnectionListModel::roleNames() const
{
    return {{OrganizationIdRole, "organizationId"}, {BaseUrlRole, "baseUrl"}, {LastEventIdRole, "lastEventId"},
            {QueueIdRole, "queueId"}, {IsActiveRole, "isActive"}};
}

QVariant ConnectionListModel::roleData(const ConnectionSnapshot& row, int role) const
{
    switch (role) {
    // Ids leave as double, JavaScript's number type, which holds integers exactly up to 2^53.
    case OrganizationIdRole: return double(row.organizationId);
    case BaseUrlRole: return row.baseUrl;
    case LastEventIdRole: return double(row.lastEventId);
    // The card writes a missing queue as "null".
    case QueueIdRole: return row.queueId.value_or(QStringLiteral("null"));
    case IsActiveRole: return row.isActive;
    }
    return {};
}
