/*
 * Registers the one user card cache, which gets the selected organization's id as a function, so
 * it can see a switch without being built again.
 */
#include "app/registrations/message_list_registrations.h"

#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "domain/users/usecases/get_user_by_id_use_case.h"
#include "features/messages/user_card_cache.h"

void registerMessageList(DependencyContainer& c)
{
    c.registerLazySingleton<UserCardCache>([](DependencyContainer& c) {
        return std::make_shared<UserCardCache>(c.get<GetUserByIdUseCase>(),
                                               [] { return AppConstants::selectedOrganizationIdOrNone(); });
    });
}
