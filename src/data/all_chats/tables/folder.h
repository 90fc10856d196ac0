#pragma once

#include "core/utils/ordered_id_set.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One row of the folders table: a folder as last fetched from the server.
struct Folder {
    QString uuid;
    QString title;
    // 32-bit ARGB, alpha in the top byte, as a non-negative integer.
    std::optional<qint64> backgroundColorValue;
    OrderedIdSet unreadMessages;
    // The FolderSystemType name: "all" or "created".
    QString systemType;
    // -1 when no organization was selected at the time of writing.
    qint64 organizationId = -1;

    QJsonObject toJson() const;
    QString toString() const;
    friend bool operator==(const Folder&, const Folder&) = default;
};
