#pragma once

#include "domain/auth/entities/external_authentication_method_entity.h"

#include <QList>
#include <QString>

// A server's public settings: its name, own address, icon (absolute, or
// relative to the base URL) and external login methods in the server's order.
struct ServerSettingsEntity {
    QString realmName;
    QString realmUri;
    QString realmIcon;
    QList<ExternalAuthenticationMethodEntity> externalAuthenticationMethods;

    bool operator==(const ServerSettingsEntity&) const = default;
};
