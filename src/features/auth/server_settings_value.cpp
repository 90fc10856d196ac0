/*
 * Flattens optional server settings for QML; without them loaded stays false, the texts empty.
 */
#include "features/auth/server_settings_value.h"

ServerSettingsValue ServerSettingsValue::from(const std::optional<ServerSettingsEntity>& settings)
{
    if (!settings)
        return {};
    return {true, settings->realmName, settings->realmUri, settings->realmIcon};
}
