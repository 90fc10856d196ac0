#pragma once

#include "core/enums/message_type.h"
#include "data/messages/dto/reaction_dto.h"
#include "domain/messages/entities/display_recipient.h"

#include <QJsonObject>
#include <QList>
#include <optional>

struct MessageEntity;

// A message as the server sends it, read strictly: a required key missing
// or of another type fails the whole reply.
struct MessageDto {
    qint64 id = 0;
    bool isMeMessage = false;
    std::optional<QString> avatarUrl;
    QString content;
    qint64 senderId = 0;
    QString senderFullName;
    DisplayRecipient displayRecipient;
    std::optional<QList<QString>> flags;
    MessageType type = MessageType::stream;
    std::optional<qint64> streamId;
    QString subject;
    qint64 timestamp = 0;
    QList<ReactionDto> reactions;
    qint64 recipientId = 0;

    static MessageDto fromJson(const JsonReader& reader);
    static MessageDto fromJson(const QJsonObject& json);
    // The same fourteen keys (the real-time event record writes messages this way).
    QJsonObject toJson() const;
    MessageEntity toEntity() const;
};
