/*
 * Registers the messenger's small state holders as factories, so two lookups never share state: a
 * second dialog starts with a holder of its own. The caller owns what it gets, and has to keep the
 * pointer, since another lookup returns a different object. The use cases behind the holders still
 * come from the container.
 */
#include "app/registrations/messenger_parts_registrations.h"

#include "core/dependency_injection/dependency_container.h"
#include "domain/channels/usecases/create_channel_use_case.h"
#include "domain/channels/usecases/update_subscription_settings_use_case.h"
#include "domain/channels/usecases/update_topic_muting_use_case.h"
#include "features/messenger/create_chat_cubit.h"
#include "features/messenger/forward_message_cubit.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/mute_cubit.h"

void registerMessengerParts(DependencyContainer& c)
{
    // Factories: the root view keeps one mute holder and one panel holder;
    // each dialog takes its own creation and forward holders.
    c.registerFactory<MuteCubit>([](DependencyContainer& c) {
        return std::make_shared<MuteCubit>(c.get<UpdateSubscriptionSettingsUseCase>(), c.get<UpdateTopicMutingUseCase>());
    });
    // Needs nothing from the container, so it can be created before any use case is registered.
    c.registerFactory<InfoPanelCubit>([](DependencyContainer&) { return std::make_shared<InfoPanelCubit>(); });
    c.registerFactory<CreateChatCubit>(
        [](DependencyContainer& c) { return std::make_shared<CreateChatCubit>(c.get<CreateChannelUseCase>()); });
    c.registerFactory<ForwardMessageCubit>(
        [](DependencyContainer&) { return std::make_shared<ForwardMessageCubit>(); });
}
