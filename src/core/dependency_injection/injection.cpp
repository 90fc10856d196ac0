#include "core/dependency_injection/injection.h"

#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "services/localization/localization_service.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/session_notification_facility.h"

QCoro::Task<void> configureDependencies(DependencyContainer& container,
                                        std::shared_ptr<PreferencesStore> preferences)
{
    co_await container.registerSingletonAsync<PreferencesStore>(
        [preferences](DependencyContainer&) -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            // A copy: QCoro's co_return moves from an lvalue of another type.
            co_return std::shared_ptr<PreferencesStore>(preferences);
        });
    container.registerLazySingleton<DesktopNotificationFacility>(
        [](DependencyContainer&) { return std::make_shared<SessionNotificationFacility>(); });
    container.registerLazySingleton<LocalizationService>(
        [](DependencyContainer&) { return std::make_shared<LocalizationService>(); });
    container.registerFactory<LocalNotificationsService>([](DependencyContainer& c) {
        return std::make_shared<LocalNotificationsService>(c.get<DesktopNotificationFacility>());
    });
}
