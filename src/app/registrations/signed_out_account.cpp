/*
 * Tells each holder of account data to drop what belongs to one organization, skipping those that
 * are not registered, so it also works with a partly filled container.
 */
#include "app/registrations/signed_out_account.h"

#include "core/dependency_injection/dependency_container.h"
#include "features/drafts/drafts_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/profile/profile_cubit.h"
#include "services/authorized_media/authorized_fetcher.h"

void closeSignedOutAccount(DependencyContainer& container, qint64 organizationId)
{
    if (container.isRegistered<ProfileCubit>())
        container.get<ProfileCubit>()->forgetUserOf(organizationId);
    if (container.isRegistered<MessengerCubit>())
        container.get<MessengerCubit>()->closeAccount(organizationId);
    if (container.isRegistered<DraftsCubit>())
        container.get<DraftsCubit>()->closeAccount(organizationId);
    // Takes no organization id, unlike the calls above.
    if (container.isRegistered<AuthorizedFetcher>())
        container.get<AuthorizedFetcher>()->clearImageCache();
}
