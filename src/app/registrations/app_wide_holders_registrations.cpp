/*
 * Tells the container how to build the holders shared across the program: real-time events, calls,
 * drafts, channels and logs. Most of the lambdas run when their type is first asked for, so the
 * use cases they look up may be registered before or after this call. The log holder is the
 * exception: it is built during the call, so AppLogger must be registered by then.
 */
#include "app/registrations/app_wide_holders_registrations.h"

#include "app/registrations/organization_writers.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/organization_contexts.h"
#include "core/http_adapters/http_client.h"
#include "core/logger/app_logger.h"
#include "domain/channels/usecases/get_subscribed_channels_use_case.h"
#include "domain/channels/usecases/get_topics_use_case.h"
#include "domain/channels/usecases/update_subscription_settings_use_case.h"
#include "domain/drafts/usecases/create_drafts_use_case.h"
#include "domain/drafts/usecases/delete_draft_use_case.h"
#include "domain/drafts/usecases/edit_draft_use_case.h"
#include "domain/drafts/usecases/get_drafts_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "features/call/call_cubit.h"
#include "features/channels/channels_cubit.h"
#include "features/drafts/drafts_cubit.h"
#include "features/logs/logs_cubit.h"
#include "features/profile/profile_cubit.h"
#include "navigation/holders/drafts_loader.h"
#include "services/real_time/real_time_service.h"

void registerAppWideHolders(DependencyContainer& c)
{
    // One event hub for the program: each ChannelsCubit made below is handed this same instance.
    c.registerLazySingleton<RealTimeService>([](DependencyContainer&) { return std::make_shared<RealTimeService>(); });
    c.registerFactory<CallCubit>([](DependencyContainer&) { return std::make_shared<CallCubit>(); });
    // One instance for the root view and the shell's start-up load alike.
    c.registerLazySingleton<DraftsCubit>([](DependencyContainer& c) {
        auto drafts = std::make_shared<DraftsCubit>(c.get<CreateDraftsUseCase>(), c.get<GetDraftsUseCase>(),
                                                    c.get<DeleteDraftUseCase>(), c.get<EditDraftUseCase>());
        // Both setters run before the holder leaves the lambda, so no caller can get one that
        // lacks its writers or its lookup of the own user.
        drafts->setWritersFor(draftWritersFor(c.get<OrganizationContexts>()));
        // Asks the profile holder at each call instead of storing an id here, so the answer
        // follows the profile's current state. The capture refers to the container itself, which
        // must outlive the drafts holder.
        drafts->setOwnUserId([&c]() -> std::optional<qint64> {
            const std::optional<UserEntity>& user = c.get<ProfileCubit>()->state().user;
            // With no user loaded the result is an empty optional, not an id of 0.
            return user ? std::optional<qint64>(user->userId) : std::nullopt;
        });
        return drafts;
    });
    // The same object as DraftsCubit, seen through its base type, so a load started here fills the
    // state the root view shows.
    c.registerLazySingleton<DraftsLoader>(
        [](DependencyContainer& c) { return std::shared_ptr<DraftsLoader>(c.get<DraftsCubit>()); });
    c.registerFactory<ChannelsCubit>([](DependencyContainer& c) {
        // Looked up as the holder's registration always has, though it keeps none of them.
        c.get<GetTopicsUseCase>();
        c.get<GetMessagesUseCase>();
        c.get<GetSubscribedChannelsUseCase>();
        c.get<UpdateSubscriptionSettingsUseCase>();
        return std::make_shared<ChannelsCubit>(c.get<RealTimeService>());
    });
    // Built now, so the log file follows the program from its start.
    c.registerSingleton<LogsCubit>([](DependencyContainer& c) { return std::make_shared<LogsCubit>(c.get<AppLogger>()); });
}
