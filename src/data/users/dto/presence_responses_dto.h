#pragma once

#include "data/common/dto/response_dto.h"
#include "data/users/dto/presence_dto.h"
#include "domain/users/entities/presences_response_entity.h"
#include "domain/users/entities/update_presence_response_entity.h"
#include "domain/users/entities/user_presence_response_entity.h"

#include <utility>
#include <vector>

// One user's presence reply: "msg", "result" and "presence", all required.
struct UserPresenceResponseDto : ResponseDto {
    PresenceDto presence;

    static UserPresenceResponseDto fromJson(const QJsonObject& json);
    UserPresenceResponseEntity toEntity() const;
};

// The organization's presence: "server_timestamp" (a real number) and
// "presences" (e-mail address to presence, reply order kept), all required.
struct PresencesResponseDto : ResponseDto {
    double serverTimestamp = 0;
    std::vector<std::pair<QString, PresenceDto>> presences;

    // `text` is the raw reply, read again to keep the order of "presences"
    // (QJsonObject sorts keys); without it the sorted order is used.
    static PresencesResponseDto fromJson(const QJsonObject& json, const QByteArray& text = {});
    QJsonObject toJson() const;
    PresencesResponseEntity toEntity() const;
};

// The presence update's reply; "presence_last_update_id" optional.
struct UpdatePresenceResponseDto : ResponseDto {
    std::optional<qint64> presenceLastUpdateId;

    static UpdatePresenceResponseDto fromJson(const QJsonObject& json);
    UpdatePresenceResponseEntity toEntity() const;
};
