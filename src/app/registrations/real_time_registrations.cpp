/*
 * Registers recipes for the real-time objects, which form a chain: the polling service is built
 * over the connection factory, the cubit over the polling service, and the shell's interface
 * resolves to that same cubit. Each recipe looks up its collaborators on the container passed to
 * it, so nothing here reads the container during registration. What a recipe names, such as the
 * token storage or the use cases, must be registered by the time it runs.
 */
#include "app/registrations/real_time_registrations.h"

#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/request_stall_watch.h"
#include "core/token_storage/token_storage.h"
#include "domain/auth/usecases/get_csrftoken_use_case.h"
#include "domain/auth/usecases/get_session_id_use_case.h"
#include "domain/auth/usecases/get_token_use_case.h"
#include "domain/organizations/usecases/get_all_organizations_use_case.h"
#include "domain/organizations/usecases/update_organization_meeting_url_use_case.h"
#include "domain/organizations/usecases/update_stream_settings_use_case.h"
#include "features/real_time/real_time_cubit.h"
#include "navigation/holders/real_time_connections.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "services/real_time/real_time_connection_factory_impl.h"
#include "services/real_time/real_time_repository_factory.h"

void registerRealTime(DependencyContainer& c)
{
    c.registerLazySingleton<RealTimeRepositoryFactory>(
        [](DependencyContainer&) { return std::make_shared<RealTimeRepositoryFactory>(); });
    // Stored under the interface, so the polling service below asks for RealTimeConnectionFactory
    // and does not name the implementation.
    c.registerLazySingleton<RealTimeConnectionFactory>([](DependencyContainer& c) {
        return std::make_shared<RealTimeConnectionFactoryImpl>(c.get<TokenStorage>(),
                                                               c.get<PerOrganizationHttpClientFactory>(),
                                                               c.get<RealTimeRepositoryFactory>());
    });
    c.registerLazySingleton<MultiPollingService>([](DependencyContainer& c) {
        return std::make_shared<MultiPollingService>(
            c.get<GetAllOrganizationsUseCase>(), c.get<GetTokenUseCase>(), c.get<GetCsrftokenUseCase>(),
            c.get<GetSessionIdUseCase>(), c.get<RealTimeConnectionFactory>(),
            c.get<UpdateOrganizationMeetingUrlUseCase>(), c.get<UpdateStreamSettingsUseCase>());
    });
    c.registerLazySingleton<RealTimeCubit>(
        [](DependencyContainer& c) {
            auto cubit = std::make_shared<RealTimeCubit>(c.get<MultiPollingService>());
            // Connected inside the recipe, before the cubit is handed out, so no caller receives
            // one that is not yet following stalls.
            cubit->followStalls(c.get<RequestStallWatch>());
            return cubit;
        });
    // The shell reaches the same holder through the interface it needs.
    c.registerLazySingleton<RealTimeConnections>(
        [](DependencyContainer& c) { return std::shared_ptr<RealTimeConnections>(c.get<RealTimeCubit>()); });
}
