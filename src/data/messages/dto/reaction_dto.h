#pragma once

#include "domain/messages/entities/reaction_entity.h"

#include <QJsonObject>

class JsonReader;

// One user's emoji reaction on the wire; every key required.
struct ReactionDto {
    QString emojiName;
    QString emojiCode;
    ReactionType reactionType = ReactionType::unicode;
    qint64 userId = 0;

    static ReactionDto fromJson(const JsonReader& reader);
    static ReactionDto fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    ReactionEntity toEntity() const;
};
