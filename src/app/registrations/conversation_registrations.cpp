/*
 * Registers how the two conversation holders are built, one for ChatCubit and one for
 * ChannelChatCubit. Each lambda collects the polling service, the use cases and the
 * per-organization writers into a dependency struct and moves it into a new holder. Being
 * factories, they give each caller a holder with its own state, so a screen that wants to share
 * one must pass it on.
 */
#include "app/registrations/conversation_registrations.h"

#include "app/registrations/organization_writers.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/organization_contexts.h"
#include "core/http_adapters/http_client.h"
#include "domain/channels/usecases/get_channel_by_id_use_case.h"
#include "domain/channels/usecases/get_channel_members_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/send_message_use_case.h"
#include "domain/messages/usecases/update_message_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "domain/messages/usecases/upload_file_use_case.h"
#include "domain/users/usecases/get_user_by_id_use_case.h"
#include "domain/users/usecases/get_user_presence_use_case.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/chat_cubit.h"
#include "services/real_time/multi_polling_service.h"

void registerConversations(DependencyContainer& c)
{
    c.registerFactory<ChatCubit>([](DependencyContainer& c) {
        // The struct is filled by position, so the order here must match the order of its members.
        // A new dependency has to go in at the same place in both.
        ChatCubitDependencies deps{
            c.get<MultiPollingService>(),      c.get<GetMessagesUseCase>(),     c.get<SendMessageUseCase>(),
            c.get<UpdateMessagesFlagsUseCase>(), c.get<GetUserByIdUseCase>(), c.get<GetUserPresenceUseCase>(),
            c.get<UploadFileUseCase>(),        c.get<UpdateMessageUseCase>(),   c.get<GetUsersUseCase>(),
            conversationWritersFor(c.get<OrganizationContexts>()),
        };
        // The struct is not used after this, so its shared pointers are moved instead of copied.
        return std::make_shared<ChatCubit>(std::move(deps));
    });
    c.registerFactory<ChannelChatCubit>([](DependencyContainer& c) {
        // The order differs from the struct above: here the flags use case comes before the send
        // use case. Lines cannot be copied from one list to the other unchecked.
        ChannelChatCubitDependencies deps{
            c.get<MultiPollingService>(),   c.get<GetMessagesUseCase>(),   c.get<UpdateMessagesFlagsUseCase>(),
            c.get<SendMessageUseCase>(),    c.get<GetChannelByIdUseCase>(), c.get<UploadFileUseCase>(),
            c.get<UpdateMessageUseCase>(),  c.get<GetUsersUseCase>(),      c.get<GetChannelMembersUseCase>(),
            conversationWritersFor(c.get<OrganizationContexts>()),
        };
        // The holder takes over the collected pointers and is returned with no other owner in this
        // function.
        return std::make_shared<ChannelChatCubit>(std::move(deps));
    });
}
