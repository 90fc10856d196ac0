#pragma once

#include "features/drafts/draft_opener.h"

class ConversationOpener;

// The drafts page's way to open a chat: the conversations' own opener.
class ConversationChatOpening final : public ChatOpening {
public:
    explicit ConversationChatOpening(ConversationOpener* opener) : m_opener(opener) {}

    void openChat(int layout, qint64 chatId, const QList<qint64>& userIds) override;
    void openChannel(int layout, qint64 channelId, const QString& topicName) override;

private:
    ConversationOpener* m_opener;
};
