#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// One row of the pinned_chats table: a pin of a folder as last fetched.
struct PinnedChat {
    // The server's folder item uuid.
    QString uuid;
    QString folderUuid;
    std::optional<qint64> orderIndex;
    qint64 chatId = 0;
    // Stored as whole Unix seconds, read back as local date-times.
    std::optional<QDateTime> pinnedAt;
    std::optional<QDateTime> updatedAt;
    qint64 organizationId = -1;

    QJsonObject toJson() const;
    QString toString() const;
    friend bool operator==(const PinnedChat&, const PinnedChat&) = default;
};
