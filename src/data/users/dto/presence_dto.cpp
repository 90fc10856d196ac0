/*
 * Converts a user's presence between JSON, wire records and entities. A presence is built from up
 * to two details, each read by the same helper, and one that is absent stays absent through every
 * conversion. In JSON written here an absent value appears as null under its key.
 */
#include "data/users/dto/presence_dto.h"

#include "core/utils/json_reader.h"
#include "data/messages/dto/wire_number.h"

namespace {

// Tests for the object first, because PresenceDetailDto::fromJson requires status and timestamp
// and so cannot stand for a missing detail.
std::optional<PresenceDetailDto> optionalDetail(const JsonReader& reader, const QString& key)
{
    if (!reader.optionalObject(key))
        return std::nullopt;
    return PresenceDetailDto::fromJson(reader.child(key));
}

} // namespace

PresenceDetailDto PresenceDetailDto::fromJson(const JsonReader& reader)
{
    PresenceDetailDto dto;
    dto.status = reader.requireEnum<PresenceStatus>(QStringLiteral("status"));
    dto.timestamp = WireNumber::require(reader, QStringLiteral("timestamp"));
    dto.pushable = reader.optionalBool(QStringLiteral("pushable"));
    return dto;
}

QJsonObject PresenceDetailDto::toJson() const
{
    return {{QStringLiteral("status"), enumToWire(status)},
            {QStringLiteral("timestamp"), timestamp},
            {QStringLiteral("pushable"), pushable ? QJsonValue(*pushable) : QJsonValue()}};
}

// Other keys are never looked at, so a reply that has neither source gives a presence with both
// details empty.
PresenceDto PresenceDto::fromJson(const JsonReader& reader)
{
    return PresenceDto{optionalDetail(reader, QStringLiteral("aggregated")),
                       optionalDetail(reader, QStringLiteral("website"))};
}

PresenceDto PresenceDto::fromJson(const QJsonObject& json)
{
    return fromJson(JsonReader(json));
}

QJsonObject PresenceDto::toJson() const
{
    return {{QStringLiteral("aggregated"), aggregated ? QJsonValue(aggregated->toJson()) : QJsonValue()},
            {QStringLiteral("website"), website ? QJsonValue(website->toJson()) : QJsonValue()}};
}

// Absent details leave the entity's member at its default. The "pushable" flag is lost here, as
// the detail's entity carries only status and timestamp.
PresenceEntity PresenceDto::toEntity() const
{
    PresenceEntity entity;
    if (aggregated)
        entity.aggregated = aggregated->toEntity();
    if (website)
        entity.website = website->toEntity();
    return entity;
}
