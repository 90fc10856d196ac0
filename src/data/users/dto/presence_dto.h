#pragma once

#include "domain/users/entities/presence_entity.h"

#include <QJsonObject>
#include <optional>

class JsonReader;

// A user's presence from one source: "status" (one of the three wire texts)
// and "timestamp" required, "pushable" optional.
struct PresenceDetailDto {
    PresenceStatus status = PresenceStatus::offline;
    qint64 timestamp = 0;
    std::optional<bool> pushable;

    static PresenceDetailDto fromJson(const JsonReader& reader);
    QJsonObject toJson() const;
    PresenceDetailEntity toEntity() const { return PresenceDetailEntity{status, timestamp}; }
};

// A user's presence: "aggregated" and "website", each optional; other
// client names are ignored. Also read from real-time presence events.
struct PresenceDto {
    std::optional<PresenceDetailDto> aggregated;
    std::optional<PresenceDetailDto> website;

    static PresenceDto fromJson(const JsonReader& reader);
    static PresenceDto fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    PresenceEntity toEntity() const;
};
