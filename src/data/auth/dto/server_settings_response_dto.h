#pragma once

#include "data/auth/dto/external_authentication_method_dto.h"
#include "domain/auth/entities/server_settings_entity.h"

#include <QJsonObject>
#include <QList>

// The reply of GET "/server_settings". Every key read here is required: a
// server whose reply lacks "realm_icon" cannot be read.
struct ServerSettingsResponseDto {
    QString msg;
    QString result;
    QString realmName;
    QString realmUri;
    QString realmIcon;
    QList<ExternalAuthenticationMethodDto> externalAuthenticationMethods;

    static ServerSettingsResponseDto fromJson(const QJsonObject& json);
    ServerSettingsEntity toEntity() const;

    bool operator==(const ServerSettingsResponseDto&) const = default;
};
