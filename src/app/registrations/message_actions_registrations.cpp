/*
 * Tells the container how to build the state holders behind the message views, the emoji panel and
 * the paste capture. Registering only stores the lambdas; each one runs at a lookup and pulls what
 * it needs from the container passed to it, so the order of the registrations here does not
 * matter, but the use cases must be registered before the first lookup. State that several views
 * share is one lazy instance, while state that belongs to a single dialog or panel comes from a
 * factory, new for each lookup.
 */
#include "app/registrations/message_actions_registrations.h"

#include "app/registrations/organization_writers.h"
#include "core/config/organization_ref.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/organization_contexts.h"
#include "core/shortcuts/select_mode_control.h"
#include "domain/messages/usecases/add_emoji_reaction_use_case.h"
#include "domain/messages/usecases/delete_message_use_case.h"
#include "domain/messages/usecases/get_message_by_id_use_case.h"
#include "domain/messages/usecases/get_message_readers_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/remove_emoji_reaction_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "domain/users/usecases/get_all_presences_use_case.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "features/direct_messages/direct_messages_cubit.h"
#include "features/emoji_keyboard/emoji_keyboard_cubit.h"
#include "features/messages/channel_members_info_cubit.h"
#include "features/messages/message_readers_cubit.h"
#include "features/messages/messages_cubit.h"
#include "features/messages/messages_select_cubit.h"
#include "services/paste/paste_capture_service.h"
#include "services/paste/system_clipboard_reader.h"

void registerMessageActions(DependencyContainer& c)
{
    c.registerLazySingleton<MessagesCubit>([](DependencyContainer& c) {
        return std::make_shared<MessagesCubit>(c.get<GetMessagesUseCase>(), c.get<AddEmojiReactionUseCase>(),
                                               c.get<RemoveEmojiReactionUseCase>(),
                                               c.get<UpdateMessagesFlagsUseCase>(), c.get<DeleteMessageUseCase>(),
                                               c.get<GetMessageByIdUseCase>());
    });
    // Has to stay a single instance: the next registration hands out this same object under
    // another type. With a factory here, Escape would act on a selection of its own and leave the
    // one on screen as it was.
    c.registerLazySingleton<MessagesSelectCubit>(
        [](DependencyContainer&) { return std::make_shared<MessagesSelectCubit>(); });
    // Escape in selection mode reaches the same holder through what it needs.
    c.registerLazySingleton<SelectModeControl>(
        [](DependencyContainer& c) { return std::shared_ptr<SelectModeControl>(c.get<MessagesSelectCubit>()); });
    c.registerLazySingleton<EmojiKeyboardCubit>(
        [](DependencyContainer&) { return std::make_shared<EmojiKeyboardCubit>(); });
    // Each dialog or panel creates its own and closes it with itself.
    // The readers are asked for in two requests (who read, then those
    // users): both go to the organization shown when the dialog opened,
    // even when the second leaves after a switch.
    c.registerFactory<MessageReadersCubit>([](DependencyContainer& c) {
        // The organization is read once, while the dialog's holder is being built, and the use
        // case made here is bound to it. The result is null when that organization has no server.
        std::shared_ptr<GetMessageReadersUseCase> readers =
            getMessageReadersFor(*c.get<OrganizationContexts>(), OrganizationRef::current());
        // The test runs before the move, so a set pointer is moved on intact; for null the
        // container's shared use case takes its place.
        return std::make_shared<MessageReadersCubit>(readers ? std::move(readers) : c.get<GetMessageReadersUseCase>());
    });
    c.registerFactory<ChannelMembersInfoCubit>([](DependencyContainer& c) {
        return std::make_shared<ChannelMembersInfoCubit>(c.get<GetUsersUseCase>(), c.get<GetAllPresencesUseCase>());
    });
    // Takes the presences before the users, the other way round from the channel members' holder
    // above.
    c.registerFactory<DirectMessagesCubit>([](DependencyContainer& c) {
        return std::make_shared<DirectMessagesCubit>(c.get<GetAllPresencesUseCase>(), c.get<GetUsersUseCase>(),
                                                     c.get<GetMessagesUseCase>());
    });
    c.registerLazySingleton<ClipboardReader>(
        [](DependencyContainer&) { return std::make_shared<SystemClipboardReader>(); });
    // Asks for the reader by its interface, so another clipboard source needs a change only in the
    // registration above.
    c.registerLazySingleton<PasteCaptureService>(
        [](DependencyContainer& c) { return std::make_shared<PasteCaptureService>(c.get<ClipboardReader>()); });
}
