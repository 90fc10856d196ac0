/*
 * Registers the services that touch the system or the network's edges: secure storage, desktop
 * notifications, localization, the clients of the separate organizations, sign-out on a refused
 * credential and opening links. Most are handed out under an interface, so their users do not
 * depend on the keychain or D-Bus classes chosen here. The sign-out hook holds the container's
 * address and must not be called after the container is gone.
 */
#include "app/registrations/platform_registrations.h"

#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/request_stall_watch.h"
#include "core/http_interceptors/logout_hook.h"
#include "core/logger/app_logger.h"
#include "core/utils/url_launcher.h"
#include "features/auth/auth_cubit.h"
#include "services/localization/localization_service.h"
#include "services/notifications/dbus_notification_facility.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "services/token_storage/cached_secure_store.h"
#include "services/token_storage/keychain_secure_store.h"

namespace {

QCoro::Task<void> signOut(DependencyContainer& container)
{
    // Held in the coroutine's frame, so the holder outlives the wait even if signing out makes
    // others drop it.
    std::shared_ptr<AuthCubit> auth = container.get<AuthCubit>();
    co_await auth->logout();
}

} // namespace

void registerPlatform(DependencyContainer& c)
{
    // The cache wraps the keychain store and is its only owner; users of SecureStore reach the
    // keychain through it. As a single instance, it gives them all the same cache.
    c.registerLazySingleton<SecureStore>([](DependencyContainer&) {
        return std::make_shared<CachedSecureStore>(std::make_shared<KeychainSecureStore>());
    });
    c.registerLazySingleton<DesktopNotificationFacility>(
        [](DependencyContainer&) { return std::make_shared<DbusNotificationFacility>(); });
    c.registerLazySingleton<LocalizationService>(
        [](DependencyContainer&) { return std::make_shared<LocalizationService>(); });
    c.registerLazySingleton<PerOrganizationHttpClientFactory>([](DependencyContainer& c) {
        auto factory = std::make_shared<PerOrganizationHttpClientFactory>(c.get<AppLogger>());
        // Set before the factory is handed out, so no client can be requested from it without the
        // stall watch in place.
        factory->setStallWatch(c.get<RequestStallWatch>());
        return factory;
    });
    // The shared client's 401/403/419 handling signs out through the
    // authorization holder, looked up only when it happens: the holder itself
    // is built over that client.
    c.registerLazySingleton<LogoutHook>([](DependencyContainer& c) {
        auto hook = std::make_shared<LogoutHook>();
        hook->setHandler([container = &c]() { return signOut(*container); });
        // A refused credential of an organization not on screen signs nobody out.
        hook->setScope([](const QString& organizationBaseUrl) {
            // An empty URL is turned down first, as it could otherwise equal an empty current one.
            // Both sides go through the same normalization, so differences in spelling that it
            // removes do not hide a match. The current URL is read at each call and follows a
            // switch.
            return !organizationBaseUrl.isEmpty()
                && normalizeBaseUrl(organizationBaseUrl) == normalizeBaseUrl(AppConstants::baseUrl());
        });
        return hook;
    });
    c.registerLazySingleton<UrlLauncher>([](DependencyContainer&) { return std::make_shared<DesktopUrlLauncher>(); });
}
