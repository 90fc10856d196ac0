#pragma once

#include "domain/auth/entities/external_authentication_method_entity.h"

class JsonReader;

// One external login method of the server settings. "name", "login_url",
// "signup_url" and "display_name" are required texts; "display_icon" may be
// absent or null; other keys are ignored.
struct ExternalAuthenticationMethodDto {
    QString name;
    QString loginUrl;
    QString signupUrl;
    QString displayName;
    std::optional<QString> displayIcon;

    static ExternalAuthenticationMethodDto fromJson(const JsonReader& reader);
    ExternalAuthenticationMethodEntity toEntity() const { return {name, displayName, displayIcon, loginUrl, signupUrl}; }

    bool operator==(const ExternalAuthenticationMethodDto&) const = default;
};
