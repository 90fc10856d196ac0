#include "app/registrations/messenger_registrations.h"

#include "app/registrations/organization_writers.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/organization_contexts.h"
#include "core/shortcuts/chat_selection.h"
#include "domain/all_chats/usecases/add_folder_use_case.h"
#include "domain/all_chats/usecases/delete_folder_use_case.h"
#include "domain/all_chats/usecases/get_all_folders_items_use_case.h"
#include "domain/all_chats/usecases/get_folder_ids_for_chat_use_case.h"
#include "domain/all_chats/usecases/get_folders_use_case.h"
#include "domain/all_chats/usecases/get_pinned_chats_use_case.h"
#include "domain/all_chats/usecases/pin_chat_use_case.h"
#include "domain/all_chats/usecases/set_folders_for_chat_use_case.h"
#include "domain/all_chats/usecases/unpin_chat_use_case.h"
#include "domain/all_chats/usecases/update_folder_use_case.h"
#include "domain/all_chats/usecases/update_pinned_chat_order_use_case.h"
#include "domain/channels/usecases/get_subscribed_channels_use_case.h"
#include "domain/channels/usecases/get_topics_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/update_messages_flags_narrow_use_case.h"
#include "core/utils/markup_plain_text.h"
#include "data/all_chats/datasources/folder_local_data_source.h"
#include "data/all_chats/datasources/folder_membership_local_data_source.h"
#include "data/all_chats/datasources/pinned_chats_local_data_source.h"
#include "features/drafts/drafts_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/profile/profile_cubit.h"
#include "services/real_time/multi_polling_service.h"

#include <QPointer>

namespace {

// A chat row marks its chat's draft: a channel's of any topic but the open
// one, a direct or group chat's by its members (with or without the own user).
// The own user arrives after the drafts at start: the rows look again then,
// or a direct chat's draft stored without the own id would stay unmarked.
void showDraftsIn(ChatListModel* rows, DraftsCubit* drafts, ProfileCubit* profile)
{
    QPointer<DraftsCubit> source(drafts);
    rows->setDraftSource([source]() -> ChatListModel::DraftLookup {
        if (!source)
            return {};
        return [index = source->draftIndex()](const ChatEntity& chat, const std::optional<QString>& openTopic) {
            // Its first line with words, as the user reads it, not as the
            // server's markup (a fence or quote line alone says nothing).
            // Most chats have no draft: no markup to read, with each event.
            const QString text = index.textFor(chat, openTopic);
            if (text.isEmpty())
                return QString();
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                const QString plain = markupPlainText(line);
                if (!plain.isEmpty())
                    return plain;
            }
            return QString();
        };
    });
    QObject::connect(drafts, &CubitBase::stateChanged, rows, &ChatListModel::refreshDrafts);
    if (profile) {
        QObject::connect(profile, &CubitBase::stateChanged, rows, [rows, profile, known = std::make_shared<qint64>(-1)] {
            const std::optional<UserEntity>& user = profile->state().user;
            const qint64 id = user ? user->userId : -1;
            if (id != *known) {
                *known = id;
                rows->refreshDrafts();
            }
        });
    }
}

} // namespace

void registerMessenger(DependencyContainer& c)
{
    c.registerLazySingleton<MessengerCubit>([](DependencyContainer& c) {
        MessengerCubitDependencies deps{
            c.get<AddFolderUseCase>(),
            c.get<GetFoldersUseCase>(),
            c.get<UpdateFolderUseCase>(),
            c.get<DeleteFolderUseCase>(),
            c.get<GetMessagesUseCase>(),
            c.get<GetTopicsUseCase>(),
            c.get<MultiPollingService>(),
            c.get<PinChatUseCase>(),
            c.get<UnpinChatUseCase>(),
            c.get<GetPinnedChatsUseCase>(),
            c.get<SetFoldersForChatUseCase>(),
            c.get<GetFolderIdsForChatUseCase>(),
            c.get<UpdatePinnedChatOrderUseCase>(),
            c.get<ProfileCubit>(),
            c.get<GetSubscribedChannelsUseCase>(),
            c.get<GetAllFoldersItemsUseCase>(),
            c.get<UpdateMessagesFlagsNarrowUseCase>(),
            [] { return OrganizationRef::current(); },
            messengerReadersFor(c.get<OrganizationContexts>(),
                                FolderMirrors{c.get<FolderLocalDataSource>(), c.get<FolderMembershipLocalDataSource>(),
                                              c.get<PinnedChatsLocalDataSource>()}),
        };
        auto messenger = std::make_shared<MessengerCubit>(std::move(deps));
        if (c.isRegistered<DraftsCubit>())
            showDraftsIn(messenger->chatList(), c.get<DraftsCubit>().get(), c.get<ProfileCubit>().get());
        return messenger;
    });
    c.registerLazySingleton<ChatSelection>(
        [](DependencyContainer& c) { return std::shared_ptr<ChatSelection>(c.get<MessengerCubit>()); });
    // What the conversation opener uses of the messenger, as the same instance.
    c.registerLazySingleton<MessengerChats>(
        [](DependencyContainer& c) { return std::shared_ptr<MessengerChats>(c.get<MessengerCubit>()); });
}
