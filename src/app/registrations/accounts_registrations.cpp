/*
 * Wires accounts into the container in two chains, organizations and sign-in, each running from
 * data source through repository to use cases. Both chains meet in AuthCubit, which is built from
 * use cases of each and is also offered under the narrower type AuthorizationSource. Nothing is
 * built here: the lambdas fetch their dependencies when they run.
 */
#include "app/registrations/accounts_registrations.h"

#include "app/registrations/register_use_case.h"
#include "app/registrations/signed_out_account.h"
#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/http_client.h"
#include "core/utils/url_launcher.h"
#include "data/auth/datasources/auth_remote_data_source_impl.h"
#include "data/auth/repositories_impl/auth_repository_impl.h"
#include "data/organizations/dao/organizations_dao.h"
#include "data/organizations/datasources/organizations_data_source.h"
#include "data/organizations/datasources/organizations_local_data_source.h"
#include "data/organizations/repositories_impl/organizations_repository_impl.h"
#include "domain/auth/usecases/delete_csrftoken_use_case.h"
#include "domain/auth/usecases/delete_session_id_use_case.h"
#include "domain/auth/usecases/delete_token_use_case.h"
#include "domain/auth/usecases/fetch_api_key_use_case.h"
#include "domain/auth/usecases/get_csrftoken_use_case.h"
#include "domain/auth/usecases/get_session_id_use_case.h"
#include "domain/auth/usecases/get_token_use_case.h"
#include "domain/auth/usecases/save_csrftoken_use_case.h"
#include "domain/auth/usecases/save_session_id_use_case.h"
#include "domain/auth/usecases/save_token_use_case.h"
#include "domain/organizations/usecases/add_organization_use_case.h"
#include "domain/organizations/usecases/get_all_organizations_use_case.h"
#include "domain/organizations/usecases/get_organization_by_id_use_case.h"
#include "domain/organizations/usecases/get_organization_settings_use_case.h"
#include "domain/organizations/usecases/remove_organization_use_case.h"
#include "domain/organizations/usecases/update_organization_meeting_url_use_case.h"
#include "domain/organizations/usecases/update_stream_settings_use_case.h"
#include "domain/organizations/usecases/watch_organizations_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"
#include "features/auth/auth_cubit.h"
#include "services/real_time/multi_polling_service.h"
#include "core/token_storage/token_storage.h"

// PreferencesStore, OrganizationsDao, HttpClient, TokenStorage, MultiPollingService,
// UpdatePresenceUseCase and UrlLauncher are not registered here. They must be in the container
// before the first resolve that needs them, though not necessarily before this call.
void registerAccounts(DependencyContainer& c)
{
    c.registerFactory<OrganizationsLocalDataSource>(
        [](DependencyContainer& c) { return std::make_shared<OrganizationsLocalDataSource>(c.get<OrganizationsDao>()); });
    c.registerFactory<OrganizationsDataSource>(
        [](DependencyContainer&) { return std::make_shared<OrganizationsDataSource>(); });
    // Registered under the interface, so callers ask for OrganizationsRepository and the
    // implementation is named only here. The local source goes first, the other second.
    c.registerFactory<OrganizationsRepository>([](DependencyContainer& c) {
        return std::make_shared<OrganizationsRepositoryImpl>(c.get<OrganizationsLocalDataSource>(),
                                                             c.get<OrganizationsDataSource>());
    });
    // The first type is the one callers resolve, the second the dependency it is built over.
    registerUseCase<WatchOrganizationsUseCase, OrganizationsRepository>(c);
    registerUseCase<GetAllOrganizationsUseCase, OrganizationsRepository>(c);
    registerUseCase<GetOrganizationByIdUseCase, OrganizationsRepository>(c);
    registerUseCase<AddOrganizationUseCase, OrganizationsRepository>(c);
    registerUseCase<RemoveOrganizationUseCase, OrganizationsRepository>(c);
    registerUseCase<GetOrganizationSettingsUseCase, OrganizationsRepository>(c);
    registerUseCase<UpdateOrganizationMeetingUrlUseCase, OrganizationsRepository>(c);
    registerUseCase<UpdateStreamSettingsUseCase, OrganizationsRepository>(c);

    c.registerFactory<AuthRemoteDataSource>(
        [](DependencyContainer& c) { return std::make_shared<AuthRemoteDataSourceImpl>(c.get<HttpClient>()); });
    // A lazy singleton, unlike the organizations repository, so the seven use cases below share
    // one instance and the data source passed to it.
    c.registerLazySingleton<AuthRepository>([](DependencyContainer& c) {
        return std::make_shared<AuthRepositoryImpl>(c.get<AuthRemoteDataSource>(), c.get<TokenStorage>());
    });
    registerUseCase<FetchApiKeyUseCase, AuthRepository>(c);
    registerUseCase<SaveTokenUseCase, AuthRepository>(c);
    registerUseCase<DeleteTokenUseCase, AuthRepository>(c);
    registerUseCase<SaveSessionIdUseCase, AuthRepository>(c);
    registerUseCase<DeleteSessionIdUseCase, AuthRepository>(c);
    registerUseCase<SaveCsrftokenUseCase, AuthRepository>(c);
    registerUseCase<DeleteCsrftokenUseCase, AuthRepository>(c);
    // The three reads take TokenStorage directly, while saves and deletes go through
    // AuthRepository, which is given TokenStorage too. A read sees an earlier save only if both
    // resolve to the same underlying storage.
    registerUseCase<GetTokenUseCase, TokenStorage>(c);
    registerUseCase<GetCsrftokenUseCase, TokenStorage>(c);
    registerUseCase<GetSessionIdUseCase, TokenStorage>(c);

    // Everything listed is resolved before the cubit exists. A factory among them, or beneath
    // them, that asks for AuthCubit or AuthorizationSource while it runs would come back here
    // before there is an instance to return; such a lookup has to wait until later, as the last
    // entry's does.
    c.registerLazySingleton<AuthCubit>([](DependencyContainer& c) {
        // The values are matched to the struct's members by position, so a member added or moved
        // there needs the same change here. The closing lambda keeps the container's address, not
        // a copy, so the container must still be alive whenever the cubit calls it.
        AuthCubitDependencies deps{
            c.get<PreferencesStore>(),        c.get<FetchApiKeyUseCase>(),      c.get<SaveTokenUseCase>(),
            c.get<GetTokenUseCase>(),         c.get<DeleteTokenUseCase>(),      c.get<MultiPollingService>(),
            c.get<UpdatePresenceUseCase>(),   c.get<GetOrganizationSettingsUseCase>(),
            c.get<SaveSessionIdUseCase>(),    c.get<DeleteSessionIdUseCase>(),  c.get<SaveCsrftokenUseCase>(),
            c.get<GetCsrftokenUseCase>(),     c.get<GetSessionIdUseCase>(),     c.get<DeleteCsrftokenUseCase>(),
            c.get<AddOrganizationUseCase>(),  c.get<GetOrganizationByIdUseCase>(),
            c.get<GetAllOrganizationsUseCase>(), c.get<HttpClient>(),        c.get<UrlLauncher>(),
            // The holders it clears are looked up when it happens: several are built over this one.
            [container = &c](qint64 organizationId) { closeSignedOutAccount(*container, organizationId); },
        };
        return std::make_shared<AuthCubit>(std::move(deps));
    });
    // Converts the pointer to the existing cubit instead of making another object, so both types
    // lead to one sign-in state with shared ownership. Asking for AuthorizationSource first simply
    // builds the cubit at that moment.
    c.registerLazySingleton<AuthorizationSource>(
        [](DependencyContainer& c) { return std::shared_ptr<AuthorizationSource>(c.get<AuthCubit>()); });
}
