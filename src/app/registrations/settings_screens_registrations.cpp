/*
 * Registers single instances of the profile preferences, the share service and the log page. The
 * log page is assembled from a dependencies struct that takes the share service registered here,
 * along with the log holder, the logger and, where there is one, the polling service.
 */
#include "app/registrations/settings_screens_registrations.h"

#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/logger/app_logger.h"
#include "features/logs/logs_cubit.h"
#include "features/logs/logs_page.h"
#include "features/profile/profile_preferences.h"
#include "services/real_time/multi_polling_service.h"
#include "services/share/file_manager_share_service.h"
#include "services/localization/localization_service.h"
#include "services/notifications/i_sound_player.h"

void registerSettingsScreens(DependencyContainer& c)
{
    c.registerLazySingleton<ProfilePreferences>([](DependencyContainer& c) {
        std::shared_ptr<LocalizationService> localization = c.get<LocalizationService>();
        // The callback owns a reference to the localization service, so it stays usable for as
        // long as the preferences keep it.
        auto switchLocale = [localization](AppLocale locale) { return localization->setLocale(locale); };
        return std::make_shared<ProfilePreferences>(c.get<PreferencesStore>(), c.get<ISoundPlayer>(), switchLocale);
    });
    c.registerLazySingleton<IShareService>([](DependencyContainer&) {
        return std::make_shared<FileManagerShareService>();
    });
    c.registerLazySingleton<LogsPage>([](DependencyContainer& c) {
        LogsPage::Dependencies deps;
        std::shared_ptr<LogsCubit> logs = c.get<LogsCubit>();
        deps.logFilePath = [logs] { return logs->getLogFilePath(); };
        // Polling is optional: without a registration the field keeps its default and the page is
        // still built.
        if (c.isRegistered<MultiPollingService>())
            deps.polling = c.get<MultiPollingService>();
        deps.share = c.get<IShareService>();
        deps.logger = c.get<AppLogger>();
        return std::make_shared<LogsPage>(std::move(deps));
    });
}
