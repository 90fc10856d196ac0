/*
 * Registers the base objects that the other modules build on: the HTTP client factory, the
 * database, the logger and the shell controller. Nothing is built during the call, so the order of
 * the lines does not matter, and the factory can name AppLogger before it is registered.
 */
#include "app/registrations/core_registrations.h"

#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_adapters/request_stall_watch.h"
#include "core/http_interceptors/logout_hook.h"
#include "core/logger/app_logger.h"
#include "data/database/app_database.h"
#include "navigation/app_shell_controller.h"

void registerCore(DependencyContainer& c)
{
    c.registerLazySingleton<RequestStallWatch>(
        [](DependencyContainer&) { return std::make_shared<RequestStallWatch>(); });
    c.registerFactory<HttpClientFactory>([](DependencyContainer& c) {
        auto factory = std::make_shared<HttpClientFactory>(c.get<AppLogger>(), c.get<LogoutHook>());
        // The watch is a singleton, so each factory made here is given the same one. It is set
        // before the factory is handed out and can build a client.
        factory->setStallWatch(c.get<RequestStallWatch>());
        return factory;
    });
    c.registerLazySingleton<AppDatabase>([](DependencyContainer&) { return std::make_shared<AppDatabase>(); });
    c.registerLazySingleton<AppLogger>([](DependencyContainer&) { return std::make_shared<AppLogger>(); });
    c.registerLazySingleton<AppShellController>(
        [](DependencyContainer&) { return std::make_shared<AppShellController>(); });
}
