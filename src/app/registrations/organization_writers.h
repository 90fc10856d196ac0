#pragma once

#include "features/chat/conversation_writers.h"
#include "features/drafts/draft_writers.h"
#include "features/messenger/messenger_cubit.h"

#include <memory>

class HttpClient;
class OrganizationContexts;

// The use cases of one organization over that organization's own client
// (its context): the conversations' and the drafts' writes, and the chat
// list's reads, stay with the organization they began in.
ConversationWritersFor conversationWritersFor(std::shared_ptr<OrganizationContexts> contexts);
DraftWritersFor draftWritersFor(std::shared_ptr<OrganizationContexts> contexts);
MessengerReadersFor messengerReadersFor(std::shared_ptr<OrganizationContexts> contexts);
// The same over contexts of their own built on the shared client.
ConversationWritersFor conversationWritersFor(std::shared_ptr<HttpClient> shared);
DraftWritersFor draftWritersFor(std::shared_ptr<HttpClient> shared);
