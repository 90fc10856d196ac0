#pragma once

#include "core/enums/draft_type.h"

#include <QList>
#include <QString>
#include <optional>

// An unsent message text kept on the server, one per conversation.
struct DraftEntity {
    std::optional<qint64> id;  // absent before the server created it
    DraftType type = DraftType::stream;
    QList<qint64> to;          // stream: the channel id; private: the users' ids
    QString topic;             // "" for private drafts and channels without a topic
    QString content;

    // Absent arguments keep the old value; id, type and topic never change.
    DraftEntity copyWith(std::optional<QString> content = std::nullopt,
                         std::optional<QList<qint64>> to = std::nullopt) const;

    bool operator==(const DraftEntity&) const = default;
};
