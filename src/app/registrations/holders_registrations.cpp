#include "app/registrations/holders_registrations.h"

#include "core/config/app_constants.h"
#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_adapters/organization_contexts.h"
#include "features/settings/settings_cubit.h"
#include "features/theme/theme_cubit.h"
#include "services/notifications/i_window_activator.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/notification_chats.h"
#include "services/notifications/notification_organizations.h"
#include "core/token_storage/token_storage.h"

void registerHolders(DependencyContainer& c)
{
    c.registerFactory<ThemeCubit>(
        [](DependencyContainer& c) { return std::make_shared<ThemeCubit>(c.get<PreferencesStore>()); });
    c.registerFactory<SettingsCubit>(
        [](DependencyContainer& c) { return std::make_shared<SettingsCubit>(c.get<PreferencesStore>()); });
    // The client of whatever the screens show: each request is pinned, as it
    // is made, to the organization current then, and keeps it to the end.
    // Work that must stay with one organization across a switch takes that
    // organization's own context instead (OrganizationContexts).
    c.registerLazySingleton<HttpClient>([](DependencyContainer& c) {
        return c.get<HttpClientFactory>()->build([] { return AppConstants::baseUrl(); }, c.get<TokenStorage>());
    });
    c.registerLazySingleton<OrganizationContexts>(
        [](DependencyContainer& c) { return std::make_shared<OrganizationContexts>(c.get<HttpClient>()); });
    c.registerFactory<LocalNotificationsService>([](DependencyContainer& c) {
        return std::make_shared<LocalNotificationsService>(c.get<DesktopNotificationFacility>(),
                                                           c.get<NotificationChats>(),
                                                           c.get<NotificationOrganizations>(),
                                                           c.get<IWindowActivator>());
    });
}
