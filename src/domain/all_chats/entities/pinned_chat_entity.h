#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// A chat pinned within a folder, made from the folder item that carries the pin.
struct PinnedChatEntity {
    // The uuid of the folder item.
    QString id;
    qint64 chatId = 0;
    std::optional<qint64> orderIndex;
    QDateTime pinnedAt;
    std::optional<QDateTime> updatedAt;

    friend bool operator==(const PinnedChatEntity&, const PinnedChatEntity&) = default;
};
