#include "app/registrations/core_registrations.h"

#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_interceptors/logout_hook.h"
#include "data/database/app_database.h"
#include "navigation/app_shell_controller.h"
#include "core/logger/app_logger.h"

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
