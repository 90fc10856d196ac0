/*
 * Reads one external login method from a JSON object; the four required texts are read before the
 * optional icon.
 */
#include "data/auth/dto/external_authentication_method_dto.h"

#include "core/utils/json_reader.h"

ExternalAuthenticationMethodDto ExternalAuthenticationMethodDto::fromJson(const JsonReader& reader)
{
    ExternalAuthenticationMethodDto dto;
    dto.name = reader.requireString(QStringLiteral("name"));
    dto.loginUrl = reader.requireString(QStringLiteral("login_url"));
    dto.signupUrl = reader.requireString(QStringLiteral("signup_url"));
    dto.displayName = reader.requireString(QStringLiteral("display_name"));
    // An absent icon stays an empty optional, so callers can tell it from a text.
    dto.displayIcon = reader.optionalString(QStringLiteral("display_icon"));
    return dto;
}
