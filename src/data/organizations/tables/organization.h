#pragma once

#include "core/utils/ordered_id_set.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One row of the organizations table.
struct Organization {
    qint64 id = 0;
    QString name;
    QString icon;
    QString baseUrl;
    std::optional<QString> meetingUrl;
    OrderedIdSet unreadMessages;
    std::optional<qint64> maxStreamNameLength;
    std::optional<qint64> maxStreamDescriptionLength;

    // Keys are the field names; the unread set as a JSON array.
    QJsonObject toJson() const;
    QString toString() const;
    friend bool operator==(const Organization&, const Organization&) = default;
};
