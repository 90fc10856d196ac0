/*
 * Registers the own profile, the organization switch and the organizations' holder, each as one
 * instance. The profile and the organizations' holder are also registered under the navigation's
 * interfaces, and those lookups return the same objects. The organizations' holder is built over
 * the switcher and the profile, so its first lookup creates both, while the switcher reaches the
 * authorization holder only when it calls back.
 */
#include "app/registrations/organization_holders_registrations.h"

#include "navigation/holders/organization_list.h"
#include "navigation/holders/own_profile.h"
#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "domain/auth/usecases/delete_csrftoken_use_case.h"
#include "domain/auth/usecases/delete_session_id_use_case.h"
#include "domain/auth/usecases/delete_token_use_case.h"
#include "domain/organizations/usecases/add_organization_use_case.h"
#include "domain/organizations/usecases/get_organization_settings_use_case.h"
#include "domain/organizations/usecases/remove_organization_use_case.h"
#include "domain/organizations/usecases/watch_organizations_use_case.h"
#include "domain/users/usecases/get_own_user_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"
#include "features/auth/auth_cubit.h"
#include "features/organizations/organizations_cubit.h"
#include "features/profile/profile_cubit.h"
#include "services/organizations/organization_switcher_service.h"
#include "services/real_time/multi_polling_service.h"

namespace {

// The container is taken by reference and a coroutine does not copy what a reference points to, so
// it must outlive the task.
QCoro::Task<bool> refreshAuthorization(DependencyContainer& container)
{
    // The local pointer lives in the coroutine's frame and keeps the holder alive until the
    // awaited refresh has finished.
    std::shared_ptr<AuthCubit> auth = container.get<AuthCubit>();
    co_return co_await auth->refreshAuthorizationForCurrentOrganization();
}

} // namespace

void registerOrganizationHolders(DependencyContainer& c)
{
    c.registerLazySingleton<ProfileCubit>([](DependencyContainer& c) {
        return std::make_shared<ProfileCubit>(c.get<GetOwnUserUseCase>(), c.get<UpdatePresenceUseCase>());
    });
    // A cast of the shared pointer, not a second profile: both types share one object and one
    // reference count.
    c.registerLazySingleton<OwnProfile>(
        [](DependencyContainer& c) { return std::shared_ptr<OwnProfile>(c.get<ProfileCubit>()); });
    // The switcher re-evaluates the sign-in through the authorization holder,
    // which is built over the switcher's own collaborators: looked up late.
    c.registerLazySingleton<OrganizationSwitcherService>([](DependencyContainer& c) {
        // The lambda stores the container's address, because the reference it receives is gone
        // once the factory returns. The lookup happens inside the call; doing it here would close
        // a circle of constructions.
        return std::make_shared<OrganizationSwitcherService>(
            c.get<PreferencesStore>(), [container = &c]() { return refreshAuthorization(*container); });
    });
    c.registerLazySingleton<OrganizationsCubit>([](DependencyContainer& c) {
        // Filled by position in the order of the struct's members. The three deletions of stored
        // credentials (token, session id, CSRF token) come last, before a member left at its
        // default.
        OrganizationsCubitDependencies deps{
            c.get<WatchOrganizationsUseCase>(), c.get<AddOrganizationUseCase>(),
            c.get<GetOrganizationSettingsUseCase>(), c.get<RemoveOrganizationUseCase>(),
            c.get<OrganizationSwitcherService>(), c.get<MultiPollingService>(), c.get<ProfileCubit>(),
            c.get<PreferencesStore>(), c.get<DeleteTokenUseCase>(), c.get<DeleteSessionIdUseCase>(),
            c.get<DeleteCsrftokenUseCase>(), {},
        };
        return std::make_shared<OrganizationsCubit>(std::move(deps));
    });
    c.registerLazySingleton<OrganizationList>(
        [](DependencyContainer& c) { return std::shared_ptr<OrganizationList>(c.get<OrganizationsCubit>()); });
}
