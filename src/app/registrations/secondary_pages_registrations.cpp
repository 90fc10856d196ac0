/*
 * Registers factories for the holders of the secondary pages. The three message lists share one
 * path: each is built over the messages use case, then passed through followingOrganizations,
 * which gives it a per-organization source of messages before the caller sees it. The services
 * page and the address loader need only their own use cases and, for the former, the URL launcher.
 */
#include "app/registrations/secondary_pages_registrations.h"

#include "app/registrations/organization_writers.h"

#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/organization_contexts.h"
#include "core/utils/url_launcher.h"
#include "domain/corvane/usecases/get_service_by_id_use_case.h"
#include "domain/corvane/usecases/get_services_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "features/corvane_services/corvane_services_cubit.h"
#include "features/lk/lk_address_loader.h"
#include "features/mentions/mentions_cubit.h"
#include "features/profile/profile_cubit.h"
#include "features/reactions/reactions_cubit.h"
#include "features/starred/starred_cubit.h"
#include "services/real_time/multi_polling_service.h"

namespace {

// The own user while the profile holds the current organization's; -1 otherwise.
ActivityListCubit::OwnUserIdReader ownUserIdOf(const std::shared_ptr<ProfileCubit>& profile)
{
    // The reader holds the profile weakly, so a list that keeps it does not keep the profile
    // alive; once the profile is gone the reader answers -1.
    return [weak = std::weak_ptr<ProfileCubit>(profile)]() -> qint64 {
        const std::shared_ptr<ProfileCubit> holder = weak.lock();
        // The organization is compared on each call, because the selection and the profile's user
        // can change separately: with organization 5 selected and the profile still holding the
        // user of 3, the result is -1, not an id from the wrong organization.
        if (!holder || !holder->state().user || holder->state().organizationId != AppConstants::selectedOrganizationId())
            return -1;
        return holder->state().user->userId;
    };
}

// The list's loads go to the organization it shows, with that organization's client.
template <typename List>
std::shared_ptr<List> followingOrganizations(std::shared_ptr<List> list, DependencyContainer& c)
{
    list->followOrganizations(getMessagesFor(c.get<OrganizationContexts>()));
    return list;
}

} // namespace

void registerSecondaryPages(DependencyContainer& c)
{
    c.registerFactory<StarredCubit>([](DependencyContainer& c) {
        return followingOrganizations(
            std::make_shared<StarredCubit>(c.get<GetMessagesUseCase>(), c.get<MultiPollingService>()), c);
    });
    c.registerFactory<MentionsCubit>([](DependencyContainer& c) {
        return followingOrganizations(
            std::make_shared<MentionsCubit>(c.get<GetMessagesUseCase>(), c.get<MultiPollingService>()), c);
    });
    c.registerFactory<ReactionsCubit>([](DependencyContainer& c) {
        // Takes a reader, not an id, so the own user is looked up whenever the list asks and not
        // fixed at creation.
        return followingOrganizations(
            std::make_shared<ReactionsCubit>(c.get<GetMessagesUseCase>(), ownUserIdOf(c.get<ProfileCubit>())), c);
    });
    c.registerFactory<CorvaneServicesCubit>([](DependencyContainer& c) {
        return std::make_shared<CorvaneServicesCubit>(c.get<GetServicesUseCase>(), c.get<UrlLauncher>());
    });
    c.registerFactory<LkAddressLoader>(
        [](DependencyContainer& c) { return std::make_shared<LkAddressLoader>(c.get<GetServiceByIdUseCase>()); });
}
