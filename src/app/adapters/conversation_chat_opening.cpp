/*
 * Forwards requests to open a chat or channel to the ConversationOpener, turning the int layout
 * into a ScreenSize and user ids into an OrderedIdSet.
 */
#include "app/adapters/conversation_chat_opening.h"

#include "features/messages/conversation_opener.h"

void ConversationChatOpening::openChat(int layout, qint64 chatId, const QList<qint64>& userIds)
{
    m_opener->openChat(ScreenSize(layout), chatId, OrderedIdSet::fromList(userIds));
}

void ConversationChatOpening::openChannel(int layout, qint64 channelId, const QString& topicName)
{
    m_opener->openChannel(ScreenSize(layout), channelId, topicName);
}
