#pragma once

#include "domain/chats/entities/chat_entity.h"
#include "domain/drafts/entities/draft_entity.h"

#include <QList>
#include <optional>

// The chat a draft belongs to, for the drafts page's "Open". A private
// draft's chat holds exactly its recipients and the own user (-1 when no
// user is loaded); a stream draft's chat is the first of its channel.
// Absent when the chat list has no such chat.
std::optional<ChatEntity> findChatForDraft(const DraftEntity& draft, const QList<ChatEntity>& chats, qint64 ownId);
