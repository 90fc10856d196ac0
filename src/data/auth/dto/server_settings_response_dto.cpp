/*
 * Parses the server settings reply and converts it to the domain entity. The nested login methods
 * take the same two steps, each through its own DTO.
 */
#include "data/auth/dto/server_settings_response_dto.h"

#include "core/utils/json_reader.h"

ServerSettingsResponseDto ServerSettingsResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    ServerSettingsResponseDto dto;
    dto.msg = reader.requireString(QStringLiteral("msg"));
    dto.result = reader.requireString(QStringLiteral("result"));
    dto.realmName = reader.requireString(QStringLiteral("realm_name"));
    dto.realmUri = reader.requireString(QStringLiteral("realm_uri"));
    dto.realmIcon = reader.requireString(QStringLiteral("realm_icon"));
    // The lambda gets a reader for each array element, so the keys are looked up in that element
    // and not in the outer reply.
    dto.externalAuthenticationMethods = reader.requireObjectList<ExternalAuthenticationMethodDto>(
        QStringLiteral("external_authentication_methods"),
        [](const JsonReader& element) { return ExternalAuthenticationMethodDto::fromJson(element); });
    return dto;
}

// Leaves out msg and result, which describe the reply and not the server. The entity starts with
// an empty method list that the loop fills in reply order.
ServerSettingsEntity ServerSettingsResponseDto::toEntity() const
{
    ServerSettingsEntity entity{realmName, realmUri, realmIcon, {}};
    for (const ExternalAuthenticationMethodDto& method : externalAuthenticationMethods)
        entity.externalAuthenticationMethods.append(method.toEntity());
    return entity;
}
