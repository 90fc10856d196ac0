#pragma once

#include "domain/chats/entities/chat_entity.h"
#include "domain/drafts/entities/draft_entity.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The drafts by the chat rows they belong to, built once per change of the
// drafts so that a list of chats finds each one's draft with a hash look-up.
// It finds what the conversation look-up finds: a direct or group chat's
// draft by its members, with or without the own user; a channel's by its
// channel, of any topic; the first in list order.
class DraftIndex {
public:
    DraftIndex() = default;
    DraftIndex(const QList<DraftEntity>& drafts, std::optional<qint64> ownUserId);

    // The text of the chat's first draft, empty for none. For a channel the
    // drafts of `exceptTopic` do not count (that topic's composer holds it).
    QString textFor(const ChatEntity& chat, const std::optional<QString>& exceptTopic = std::nullopt) const;

private:
    // The conversation's recipients as a set: sorted, each id once.
    QList<qint64> conversationKey(const QList<qint64>& userIds) const;

    std::optional<qint64> m_ownUserId;
    QHash<QList<qint64>, QString> m_byConversation;
    // Per channel id, its drafts' topics and texts in list order.
    QHash<qint64, QList<std::pair<QString, QString>>> m_byChannel;
};
