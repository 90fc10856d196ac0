#pragma once

#include "features/chat/conversation_writers.h"
#include "features/drafts/draft_writers.h"
#include "features/starred/activity_list_cubit.h"
#include "features/messenger/messenger_cubit.h"

#include <memory>

class FolderLocalDataSource;
class GetMessageReadersUseCase;
class FolderMembershipLocalDataSource;
class HttpClient;
class OrganizationContexts;
class PinnedChatsLocalDataSource;

// The local mirrors an organization's folder reads write to.
struct FolderMirrors {
    std::shared_ptr<FolderLocalDataSource> folders;
    std::shared_ptr<FolderMembershipLocalDataSource> membership;
    std::shared_ptr<PinnedChatsLocalDataSource> pins;

    bool isSet() const { return folders && membership && pins; }
};

// The use cases of one organization over that organization's own client
// (its context): the conversations' and the drafts' writes, and the chat
// list's reads, stay with the organization they began in.
ConversationWritersFor conversationWritersFor(std::shared_ptr<OrganizationContexts> contexts);
DraftWritersFor draftWritersFor(std::shared_ptr<OrganizationContexts> contexts);
ActivityListCubit::GetMessagesFor getMessagesFor(std::shared_ptr<OrganizationContexts> contexts);
// Null for an organization without a server.
std::shared_ptr<GetMessageReadersUseCase> getMessageReadersFor(OrganizationContexts& contexts,
                                                               const OrganizationRef& organization);
// Without the mirrors, the folder reads are left to the holder's own.
MessengerReadersFor messengerReadersFor(std::shared_ptr<OrganizationContexts> contexts, FolderMirrors mirrors = {});
// The same over contexts of their own built on the shared client.
ConversationWritersFor conversationWritersFor(std::shared_ptr<HttpClient> shared);
DraftWritersFor draftWritersFor(std::shared_ptr<HttpClient> shared);
