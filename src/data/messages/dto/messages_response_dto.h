#pragma once

#include "data/messages/dto/message_dto.h"

struct MessagesResponseEntity;

// The history reply; every key required but "anchor".
struct MessagesResponseDto {
    QString result;
    QString msg;
    QList<MessageDto> messages;
    std::optional<qint64> anchor;
    bool foundOldest = false;

    static MessagesResponseDto fromJson(const QJsonObject& json);
    MessagesResponseEntity toEntity() const;
};
