#pragma once

#include "data/common/dto/response_dto.h"

#include <QList>

// The read receipts of a message: the ids of the users who read it.
struct MessageReadersResponse : ResponseDto {
    QList<qint64> userIds;

    static MessageReadersResponse fromJson(const QJsonObject& json);
};
