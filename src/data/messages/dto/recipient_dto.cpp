/*
 * Reads a direct-message participant from either of two id keys, cleans its name and converts it
 * to an entity.
 */
#include "data/messages/dto/recipient_dto.h"

#include "core/utils/json_reader.h"
#include "core/utils/server_text.h"

RecipientDto RecipientDto::fromJson(const JsonReader& reader)
{
    RecipientDto dto;
    // "id" wins when both keys are there; with neither, userId keeps its default of -1.
    if (reader.has(QStringLiteral("id")))
        dto.userId = reader.requireInt(QStringLiteral("id"));
    else if (reader.has(QStringLiteral("user_id")))
        dto.userId = reader.requireInt(QStringLiteral("user_id"));
    dto.email = reader.requireString(QStringLiteral("email"));
    dto.fullName = reader.optionalString(QStringLiteral("full_name"));
    // An absent name skips the clean-up and stays absent; toJson() then writes null, while
    // toEntity() gives an empty string.
    if (dto.fullName)
        dto.fullName = server_text::fullName(*dto.fullName);
    return dto;
}

RecipientDto RecipientDto::fromJson(const QJsonObject& json)
{
    return fromJson(JsonReader(json));
}

QJsonObject RecipientDto::toJson() const
{
    return {{QStringLiteral("email"), email},
            {QStringLiteral("userId"), userId},
            {QStringLiteral("full_name"), fullName ? QJsonValue(*fullName) : QJsonValue()}};
}

RecipientEntity RecipientDto::toEntity() const
{
    return RecipientEntity{userId, email, fullName.value_or(QString())};
}
