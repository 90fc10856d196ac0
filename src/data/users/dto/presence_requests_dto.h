/*
 * Parameter records for the two presence requests, with a JSON form of each. The remote data
 * source reads the members directly instead of going through toJson.
 */
#pragma once

#include "core/enums/presence_status.h"

#include <QJsonObject>
#include <optional>

// Carry the presence requests' values to the REST client.
struct UserPresenceRequestDto {
    qint64 userIdOrEmail = 0;

    QJsonObject toJson() const { return {{QStringLiteral("user_id_or_email"), QString::number(userIdOrEmail)}}; }
};

// Filled by position in the repository, so swapping the two neighbouring bools would still compile
// but exchange their meaning.
struct UpdatePresenceRequestDto {
    std::optional<qint64> lastUpdateId;
    bool newUserInput = false;
    bool pingOnly = false;
    PresenceStatus status = PresenceStatus::active;

    // An unset lastUpdateId is written as null, not left out.
    QJsonObject toJson() const
    {
        return {{QStringLiteral("last_update_id"), lastUpdateId ? QJsonValue(*lastUpdateId) : QJsonValue()},
                {QStringLiteral("new_user_input"), newUserInput},
                {QStringLiteral("ping_only"), pingOnly},
                {QStringLiteral("status"), enumToWire(status)}};
    }
};
