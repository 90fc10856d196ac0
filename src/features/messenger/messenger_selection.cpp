/*
 * Changes what the right pane shows: each operation copies the store's current state, edits the
 * selection fields and publishes the copy, so observers see chat, topic and section change in one
 * step. followMovedTopic differs: it edits a state its caller is already building and leaves
 * publishing to that caller.
 */
#include "features/messenger/messenger_selection.h"

#include "features/messenger/messenger_indexes.h"
#include "features/messenger/messenger_store.h"

void MessengerSelection::select(const ChatEntity& chat, const std::optional<QString>& topic)
{
    MessengerState next = m_store.current();
    next.selectedChat = chat;
    next.selectedTopic = topic;
    next.openedSection = OpenedSection::chat;
    m_store.publish(std::move(next));
}

void MessengerSelection::unselect()
{
    MessengerState next = m_store.current();
    next.selectedChat.reset();
    next.selectedTopic.reset();
    next.usersIds.clear();
    m_store.publish(std::move(next));
}

void MessengerSelection::openSection(OpenedSection section)
{
    MessengerState next = m_store.current();
    next.openedSection = section;
    next.selectedChat.reset();
    next.selectedTopic.reset();
    m_store.publish(std::move(next));
}

void MessengerSelection::openUsers(const OrderedIdSet& userIds)
{
    MessengerState next = m_store.current();
    next.usersIds = userIds;
    next.openedSection = OpenedSection::chat;
    next.selectedChat.reset();
    m_store.publish(std::move(next));
}

void MessengerSelection::followMovedTopic(MessengerState& next, const UpdateMessageEventEntity& move) const
{
    // Each optional is tested before it is dereferenced, so the order of these conditions matters.
    if (move.propagateMode != QStringLiteral("change_all") || !move.origSubject || !next.selectedChat
        || !next.selectedTopic || *next.selectedTopic != *move.origSubject
        || next.selectedChat->channelId != move.streamId)
        return;
    next.selectedTopic = move.targetSubject();
    if (move.newStreamId && move.newStreamId != move.streamId) {
        // The row number comes from the store's indexes but is used on next.chats, so next must
        // still have the chat order those indexes describe.
        if (const std::optional<qsizetype> row = m_store.indexes().channelRow(*move.newStreamId))
            next.selectedChat = next.chats[*row];
    }
}
