/*
 * Assembles the desktop notifications from the messenger, the profile, the organization list and
 * the real-time polling. The notifications holder does not get the messenger or the profile
 * directly: small adapters registered here wrap them behind narrow interfaces. Looking the holder
 * up therefore builds the messenger and the profile too, if nothing has asked for them yet.
 */
#include "app/registrations/notifications_registrations.h"

#include "app/adapters/messenger_notification_chats.h"
#include "app/adapters/organization_list_notifications.h"
#include "app/adapters/profile_own_user_identity.h"
#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "features/messenger/messenger_cubit.h"
#include "features/notifications/notifications_cubit.h"
#include "features/profile/profile_cubit.h"
#include "navigation/holders/organization_list.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/quick_window_activator.h"
#include "services/notifications/sound_effect_player.h"
#include "services/real_time/multi_polling_service.h"

void registerNotifications(DependencyContainer& c)
{
    // Wraps the container's one messenger, so notifications see the same chats as the screen.
    c.registerLazySingleton<NotificationChats>([](DependencyContainer& c) {
        return std::make_shared<MessengerNotificationChats>(c.get<MessengerCubit>());
    });
    c.registerLazySingleton<NotificationOrganizations>([](DependencyContainer& c) {
        return std::make_shared<OrganizationListNotifications>(c.get<OrganizationList>(), c.get<MultiPollingService>());
    });
    c.registerLazySingleton<OwnUserIdentity>(
        [](DependencyContainer& c) { return std::make_shared<ProfileOwnUserIdentity>(c.get<ProfileCubit>()); });
    c.registerLazySingleton<IWindowActivator>(
        [](DependencyContainer&) { return std::make_shared<QuickWindowActivator>(); });
    // A factory, unlike its neighbours: each lookup gives a separate player, and the notifications
    // holder keeps the one it was built with.
    c.registerFactory<ISoundPlayer>([](DependencyContainer&) { return std::make_shared<SoundEffectPlayer>(); });
    // Built by start-up once the container is set up (see Main::startApp).
    c.registerLazySingleton<NotificationsCubit>([](DependencyContainer& c) {
        // The members are filled by position, so this order must follow the struct's declaration.
        // The closing empty braces leave the last member at its default value.
        return std::make_shared<NotificationsCubit>(NotificationsDependencies{
            c.get<MultiPollingService>(),
            c.get<OwnUserIdentity>(),
            c.get<NotificationChats>(),
            c.get<PreferencesStore>(),
            c.get<LocalNotificationsService>(),
            c.get<ISoundPlayer>(),
            {},
        });
    });
}
