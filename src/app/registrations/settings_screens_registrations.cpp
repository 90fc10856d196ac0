#include "app/registrations/settings_screens_registrations.h"

#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "features/profile/profile_preferences.h"
#include "services/localization/localization_service.h"
#include "services/notifications/i_sound_player.h"

void registerSettingsScreens(DependencyContainer& c)
{
    c.registerLazySingleton<ProfilePreferences>([](DependencyContainer& c) {
        std::shared_ptr<LocalizationService> localization = c.get<LocalizationService>();
        auto switchLocale = [localization](AppLocale locale) { return localization->setLocale(locale); };
        return std::make_shared<ProfilePreferences>(c.get<PreferencesStore>(), c.get<ISoundPlayer>(), switchLocale);
    });
}
