#pragma once

#include "domain/auth/entities/server_settings_entity.h"
#include "domain/organizations/entities/organization_entity.h"

#include <QByteArray>
#include <optional>

// The authorization state of the program.
struct AuthState {
    bool isPending = false;
    bool isAuthorized = false;
    std::optional<QString> errorMessage;
    std::optional<ServerSettingsEntity> serverSettings;
    std::optional<QString> otp;        // hexadecimal text of the one-time key
    std::optional<QByteArray> rawKey;  // the one-time key of the browser sign-in
    bool isParseTokenPending = false;
    std::optional<QString> parseTokenError;
    bool hasBaseUrl = false;
    bool pasteBaseUrlPending = false;
    bool serverSettingsPending = false;
    std::optional<OrganizationEntity> selectedOrganization;

    bool operator==(const AuthState&) const = default;
};
