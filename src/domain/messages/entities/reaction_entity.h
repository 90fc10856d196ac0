#pragma once

#include "domain/messages/entities/reaction_type.h"

#include <QJsonObject>
#include <QString>

// One user's emoji on a message. Reactions have identity, not value
// equality: a copy is the same reaction, while two reactions read
// separately from the same JSON are different ones.
class ReactionEntity {
public:
    ReactionEntity(QString emojiName, QString emojiCode, ReactionType reactionType, qint64 userId);

    QString emojiName;
    QString emojiCode;
    ReactionType reactionType;
    qint64 userId;

    // {"emoji_name", "emoji_code", "reaction_type" (wire text), "user_id"}.
    QJsonObject toJson() const;
    // Lenient: names required texts (WireFormatError otherwise); an unknown
    // reaction type reads as unicode; the user id from "user_id", else "userId", else -1.
    static ReactionEntity fromJson(const QJsonObject& json);
    static ReactionType reactionTypeFromJson(const QJsonValue& value);

    quint64 identity() const { return m_identity; }
    friend bool operator==(const ReactionEntity& a, const ReactionEntity& b) { return a.m_identity == b.m_identity; }

private:
    quint64 m_identity;
};

inline size_t qHash(const ReactionEntity& reaction, size_t seed = 0)
{
    return qHash(reaction.identity(), seed);
}
