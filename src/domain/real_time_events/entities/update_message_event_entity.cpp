/*
 * Works out how a message looks after a move, leaving the one passed in untouched.
 */
#include "domain/real_time_events/entities/event_entities.h"

MessageEntity UpdateMessageEventEntity::movedMessage(const MessageEntity& message, const QString& channelName) const
{
    MessageEntity moved = message;
    // Without a new topic this is the original one, so a move between channels keeps its topic.
    if (const std::optional<QString> topic = targetSubject())
        moved.subject = *topic;
    // A move within the channel skips this and keeps the recipient; otherwise id and recipient
    // change together.
    if (newStreamId && newStreamId != message.streamId) {
        moved.streamId = newStreamId;
        moved.displayRecipient = DisplayRecipient(StreamDisplayRecipient{channelName});
    }
    return moved;
}
