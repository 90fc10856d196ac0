#pragma once

#include "features/chat/conversation_writers.h"
#include "features/drafts/draft_writers.h"

#include <memory>

class HttpClient;

// The writers of one organization over the shared client pinned to it, for
// the conversations and the drafts: what they write stays in the
// organization they began in.
ConversationWritersFor conversationWritersFor(std::shared_ptr<HttpClient> shared);
DraftWritersFor draftWritersFor(std::shared_ptr<HttpClient> shared);
