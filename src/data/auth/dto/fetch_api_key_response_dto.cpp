/*
 * Converts the sign-in reply from JSON to a typed value and back. Both directions use the same
 * five keys, so a renamed key has to change in both methods.
 */
#include "data/auth/dto/fetch_api_key_response_dto.h"

#include "core/utils/json_reader.h"
#include "data/messages/dto/wire_number.h"

FetchApiKeyResponseDto FetchApiKeyResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    FetchApiKeyResponseDto dto;
    dto.apiKey = reader.requireString(QStringLiteral("api_key"));
    dto.email = reader.requireString(QStringLiteral("email"));
    dto.msg = reader.requireString(QStringLiteral("msg"));
    dto.result = reader.requireString(QStringLiteral("result"));
    // The id goes through WireNumber because the number may arrive with a fraction, which is cut:
    // 7.0 gives 7.
    dto.userId = WireNumber::require(reader, QStringLiteral("user_id"));
    return dto;
}

QJsonObject FetchApiKeyResponseDto::toJson() const
{
    return {{QStringLiteral("api_key"), apiKey},
            {QStringLiteral("email"), email},
            {QStringLiteral("msg"), msg},
            {QStringLiteral("result"), result},
            {QStringLiteral("user_id"), userId}};
}
