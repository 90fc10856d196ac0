#pragma once

#include "domain/auth/entities/server_settings_entity.h"

#include <QObject>
#include <optional>

// The server settings of the current organization as the sign-in screen
// reads them; `loaded` is false until they arrived. The external methods
// reach QML as AuthCubit's `externalMethods` model.
class ServerSettingsValue {
    Q_GADGET
    Q_PROPERTY(bool loaded MEMBER loaded CONSTANT)
    Q_PROPERTY(QString realmName MEMBER realmName CONSTANT)
    Q_PROPERTY(QString realmUri MEMBER realmUri CONSTANT)
    Q_PROPERTY(QString realmIcon MEMBER realmIcon CONSTANT)
public:
    static ServerSettingsValue from(const std::optional<ServerSettingsEntity>& settings);

    bool loaded = false;
    QString realmName;
    QString realmUri;
    QString realmIcon;

    bool operator==(const ServerSettingsValue&) const = default;
};
