#pragma once

#include "data/messages/dto/id_list_text.h"

#include <QJsonObject>
#include <optional>

struct UsersRequestEntity;


// Which users to fetch on the wire.
struct UsersRequestDto {
    std::optional<QList<qint64>> userIds;

    // "[1,2,3]" in list order; absent for all users.
    std::optional<QString> userIdsString() const
    {
        if (!userIds)
            return std::nullopt;
        return idListText(*userIds);
    }
    QJsonObject toJson() const
    {
        const QJsonValue text = userIds ? QJsonValue(*userIdsString()) : QJsonValue();
        return {{QStringLiteral("user_ids"), text}, {QStringLiteral("userIdsString"), text}};
    }
};

UsersRequestDto toDto(const UsersRequestEntity& request);
