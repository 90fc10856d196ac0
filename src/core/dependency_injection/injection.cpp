#include "core/dependency_injection/injection.h"

#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_interceptors/logout_hook.h"
#include "data/all_chats/dao/folder_dao.h"
#include "data/all_chats/dao/folder_item_dao.h"
#include "data/all_chats/dao/pinned_chats_dao.h"
#include "data/all_chats/datasources/folder_local_data_source.h"
#include "data/all_chats/datasources/folder_membership_local_data_source.h"
#include "data/all_chats/datasources/pinned_chats_local_data_source.h"
#include "data/database/app_database.h"
#include "data/organizations/dao/organizations_dao.h"
#include "features/settings/settings_cubit.h"
#include "features/theme/theme_cubit.h"
#include "services/localization/localization_service.h"
#include "navigation/app_shell_controller.h"
#include "services/logger/app_logger.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/session_notification_facility.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "services/token_storage/keychain_secure_store.h"
#include "services/token_storage/secure_token_storage.h"

namespace {


void registerCore(DependencyContainer& c)
{
    c.registerFactory<HttpClientFactory>([](DependencyContainer& c) {
        return std::make_shared<HttpClientFactory>(c.get<AppLogger>(), c.get<LogoutHook>());
    });
    c.registerLazySingleton<AppDatabase>([](DependencyContainer&) { return std::make_shared<AppDatabase>(); });
    c.registerLazySingleton<AppLogger>([](DependencyContainer&) { return std::make_shared<AppLogger>(); });
    c.registerLazySingleton<AppShellController>(
        [](DependencyContainer&) { return std::make_shared<AppShellController>(); });
}

void registerPlatform(DependencyContainer& c)
{
    c.registerLazySingleton<SecureStore>([](DependencyContainer&) { return std::make_shared<KeychainSecureStore>(); });
    c.registerLazySingleton<DesktopNotificationFacility>(
        [](DependencyContainer&) { return std::make_shared<SessionNotificationFacility>(); });
    c.registerLazySingleton<LocalizationService>(
        [](DependencyContainer&) { return std::make_shared<LocalizationService>(); });
    c.registerLazySingleton<PerOrganizationHttpClientFactory>(
        [](DependencyContainer& c) { return std::make_shared<PerOrganizationHttpClientFactory>(c.get<AppLogger>()); });
    c.registerLazySingleton<LogoutHook>([](DependencyContainer&) { return std::make_shared<LogoutHook>(); });
}

void registerLocalStore(DependencyContainer& c)
{
    c.registerLazySingleton<TokenStorage>(
        [](DependencyContainer& c) { return std::make_shared<SecureTokenStorage>(c.get<SecureStore>()); });
    c.registerFactory<FolderDao>([](DependencyContainer& c) { return std::make_shared<FolderDao>(c.get<AppDatabase>()); });
    c.registerFactory<FolderItemDao>(
        [](DependencyContainer& c) { return std::make_shared<FolderItemDao>(c.get<AppDatabase>()); });
    c.registerFactory<PinnedChatsDao>(
        [](DependencyContainer& c) { return std::make_shared<PinnedChatsDao>(c.get<AppDatabase>()); });
    c.registerFactory<OrganizationsDao>(
        [](DependencyContainer& c) { return std::make_shared<OrganizationsDao>(c.get<AppDatabase>()); });
    c.registerFactory<FolderLocalDataSource>(
        [](DependencyContainer& c) { return std::make_shared<FolderLocalDataSource>(c.get<FolderDao>()); });
    c.registerFactory<FolderMembershipLocalDataSource>([](DependencyContainer& c) {
        return std::make_shared<FolderMembershipLocalDataSource>(c.get<FolderItemDao>());
    });
    c.registerFactory<PinnedChatsLocalDataSource>(
        [](DependencyContainer& c) { return std::make_shared<PinnedChatsLocalDataSource>(c.get<PinnedChatsDao>()); });
}

void registerHolders(DependencyContainer& c)
{
    c.registerFactory<ThemeCubit>(
        [](DependencyContainer& c) { return std::make_shared<ThemeCubit>(c.get<PreferencesStore>()); });
    c.registerFactory<SettingsCubit>(
        [](DependencyContainer& c) { return std::make_shared<SettingsCubit>(c.get<PreferencesStore>()); });
    c.registerLazySingleton<HttpClient>([](DependencyContainer& c) {
        return c.get<HttpClientFactory>()->buildShared(c.get<PreferencesStore>(), c.get<TokenStorage>());
    });
    c.registerFactory<LocalNotificationsService>([](DependencyContainer& c) {
        return std::make_shared<LocalNotificationsService>(c.get<DesktopNotificationFacility>());
    });
}

} // namespace

QCoro::Task<void> configureDependencies(DependencyContainer& container,
                                        std::shared_ptr<PreferencesStore> preferences)
{
    registerCore(container);
    // The one asynchronous entry: awaited before anything that is built
    // during registration. A copy, since QCoro's co_return moves from an
    // lvalue of another type.
    co_await container.registerSingletonAsync<PreferencesStore>(
        [preferences](DependencyContainer&) -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            co_return std::shared_ptr<PreferencesStore>(preferences);
        });
    registerPlatform(container);
    registerLocalStore(container);
    registerHolders(container);
}
