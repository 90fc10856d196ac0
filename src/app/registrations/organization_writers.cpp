/*
 * Builds use cases tied to one organization, so that work begun there goes to its server even
 * after the user has switched. Most functions return a factory that holds the shared contexts;
 * when it is called with an organization, it takes that organization's client and stacks data
 * sources, repositories and use cases on top. The use cases keep the stack alive through shared
 * pointers, so the caller has nothing else to hold. Each call builds a new stack, while the
 * contexts and the local mirrors are shared between calls.
 */
#include "app/registrations/organization_writers.h"

#include "core/http_adapters/http_client.h"
#include "core/http_adapters/organization_contexts.h"
#include "data/all_chats/datasources/folder_items_remote_data_source.h"
#include "data/all_chats/datasources/folders_remote_data_source.h"
#include "data/all_chats/repositories_impl/folder_membership_repository_impl.h"
#include "data/all_chats/repositories_impl/folder_repository_impl.h"
#include "data/all_chats/repositories_impl/pinned_chats_repository_impl.h"
#include "data/channels/datasources/channels_data_source_impl.h"
#include "data/channels/repositories_impl/channels_repository_impl.h"
#include "data/drafts/datasources/drafts_remote_data_source_impl.h"
#include "data/drafts/repositories_impl/drafts_repository_impl.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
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
#include "domain/drafts/usecases/create_drafts_use_case.h"
#include "domain/drafts/usecases/delete_draft_use_case.h"
#include "domain/drafts/usecases/edit_draft_use_case.h"
#include "domain/drafts/usecases/get_drafts_use_case.h"
#include "domain/messages/usecases/get_message_readers_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/send_message_use_case.h"
#include "domain/messages/usecases/update_message_use_case.h"
#include "domain/messages/usecases/update_messages_flags_narrow_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "domain/messages/usecases/upload_file_use_case.h"

namespace {

// Builds the messages' repository from two remote sources, messages and users, over the same
// client, so both kinds of request go to the same server. Every function here that needs messages
// goes through it.
std::shared_ptr<MessagesRepositoryImpl> messagesOf(const std::shared_ptr<HttpClient>& client)
{
    return std::make_shared<MessagesRepositoryImpl>(std::make_shared<MessagesDataSourceImpl>(client),
                                                    std::make_shared<UsersRemoteDataSourceImpl>(client));
}

} // namespace

ConversationWritersFor conversationWritersFor(std::shared_ptr<OrganizationContexts> contexts)
{
    // The contexts are captured by value as a shared pointer, so the returned function stays valid
    // after the caller has let go of its own.
    return [contexts](const OrganizationRef& organization) {
        // The client is chosen here, at the call with an organization, and not when the outer
        // function runs. One repository then serves all five use cases below.
        const auto messages = messagesOf(contexts->contextFor(organization).client);
        // Filled by position: send, update, flags, upload, then read.
        return ConversationWriters{std::make_shared<SendMessageUseCase>(messages),
                                   std::make_shared<UpdateMessageUseCase>(messages),
                                   std::make_shared<UpdateMessagesFlagsUseCase>(messages),
                                   std::make_shared<UploadFileUseCase>(messages),
                                   std::make_shared<GetMessagesUseCase>(messages)};
    };
}

// The read-only counterpart for activity lists: the same path from organization to client, ending
// in a single use case.
ActivityListCubit::GetMessagesFor getMessagesFor(std::shared_ptr<OrganizationContexts> contexts)
{
    return [contexts](const OrganizationRef& organization) {
        return std::make_shared<GetMessagesUseCase>(messagesOf(contexts->contextFor(organization).client));
    };
}

// Unlike the others, it returns the use case itself and not a factory, so the organization is
// fixed at the time of the call. The contexts are only borrowed for the call; the result keeps the
// client, not the reference.
std::shared_ptr<GetMessageReadersUseCase> getMessageReadersFor(OrganizationContexts& contexts,
                                                               const OrganizationRef& organization)
{
    const OrganizationContext context = contexts.contextFor(organization);
    // Checked before the client is used, so that the caller can tell "no server" from a working
    // use case and choose its own substitute.
    if (!context.isSet())
        return nullptr;
    return std::make_shared<GetMessageReadersUseCase>(messagesOf(context.client));
}

DraftWritersFor draftWritersFor(std::shared_ptr<OrganizationContexts> contexts)
{
    // Works like the conversation writers: the contexts are held, the organization comes with each
    // call.
    return [contexts](const OrganizationRef& organization) {
        const std::shared_ptr<HttpClient> client = contexts->contextFor(organization).client;
        // One repository for creating, reading, deleting and editing, so the four draft operations
        // of a call share the same client and the same repository object.
        auto drafts = std::make_shared<DraftsRepositoryImpl>(std::make_shared<DraftsRemoteDataSourceImpl>(client));
        return DraftWriters{std::make_shared<CreateDraftsUseCase>(drafts), std::make_shared<GetDraftsUseCase>(drafts),
                            std::make_shared<DeleteDraftUseCase>(drafts), std::make_shared<EditDraftUseCase>(drafts)};
    };
}

// Builds the chat list's use cases in two stages: messages and channels for any organization, then
// the folder and pin ones only when all three mirrors were given. The mirrors are captured once
// and reused for each organization the returned function is called with.
MessengerReadersFor messengerReadersFor(std::shared_ptr<OrganizationContexts> contexts, FolderMirrors mirrors)
{
    return [contexts, mirrors](const OrganizationRef& organization) {
        const std::shared_ptr<HttpClient> client = contexts->contextFor(organization).client;
        const auto messages = messagesOf(client);
        const auto channels = std::make_shared<ChannelsRepositoryImpl>(std::make_shared<ChannelsDataSourceImpl>(client));
        // Sets only the first four members. The folder and pin members keep their defaults until
        // they are assigned further down.
        MessengerReaders readers{std::make_shared<GetMessagesUseCase>(messages),
                                 std::make_shared<GetSubscribedChannelsUseCase>(channels),
                                 std::make_shared<GetTopicsUseCase>(channels),
                                 std::make_shared<UpdateMessagesFlagsNarrowUseCase>(messages)};
        // All or nothing: with two of the three mirrors set, isSet() is false and no folder use
        // case is built, so the repositories below never receive a null mirror.
        if (!mirrors.isSet())
            return readers;
        // The extension API of this organization, over its own client.
        const auto folders = std::make_shared<FoldersRemoteDataSource>(client, organization.baseUrl);
        const auto items = std::make_shared<FolderItemsRemoteDataSource>(client, organization.baseUrl);
        // Shares the membership mirror and the remote folders with the membership repository
        // below, so both work on the same local data. The organization's id goes along because the
        // mirrors are the same objects for all organizations.
        const auto folderRepository =
            std::make_shared<FolderRepositoryImpl>(mirrors.folders, folders, mirrors.membership, organization.id);
        const auto membership =
            std::make_shared<FolderMembershipRepositoryImpl>(items, folders, mirrors.membership, organization.id);
        // Pins go through the folder items' remote source, the same object the membership
        // repository uses, but have a mirror of their own.
        const auto pins = std::make_shared<PinnedChatsRepositoryImpl>(items, mirrors.pins, organization.id);
        // From here on the use cases fall into three groups, one for each repository: folders,
        // membership and pins. Reads and writes of a group must stay on the same repository
        // object, or a change would pass by the one that serves the reads.
        readers.getFolders = std::make_shared<GetFoldersUseCase>(folderRepository);
        readers.getAllFoldersItems = std::make_shared<GetAllFoldersItemsUseCase>(membership);
        readers.getPinnedChats = std::make_shared<GetPinnedChatsUseCase>(pins);
        readers.addFolder = std::make_shared<AddFolderUseCase>(folderRepository);
        readers.updateFolder = std::make_shared<UpdateFolderUseCase>(folderRepository);
        readers.deleteFolder = std::make_shared<DeleteFolderUseCase>(folderRepository);
        readers.setFoldersForChat = std::make_shared<SetFoldersForChatUseCase>(membership);
        readers.getFolderIdsForChat = std::make_shared<GetFolderIdsForChatUseCase>(membership);
        readers.pinChat = std::make_shared<PinChatUseCase>(pins);
        readers.unpinChat = std::make_shared<UnpinChatUseCase>(pins);
        readers.updatePinnedChatOrder = std::make_shared<UpdatePinnedChatOrderUseCase>(pins);
        return readers;
    };
}

// For callers that have only a client: wraps it in new contexts and passes them to the overload
// above. The returned function is then the sole owner of those contexts, and they go away with its
// last copy.
ConversationWritersFor conversationWritersFor(std::shared_ptr<HttpClient> shared)
{
    return conversationWritersFor(std::make_shared<OrganizationContexts>(std::move(shared)));
}

// Each call makes separate contexts, so drafts and conversations set up this way share the client
// but not their contexts.
DraftWritersFor draftWritersFor(std::shared_ptr<HttpClient> shared)
{
    return draftWritersFor(std::make_shared<OrganizationContexts>(std::move(shared)));
}
