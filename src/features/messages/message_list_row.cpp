#include "features/messages/message_list_row.h"

namespace {

bool sameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

bool sameMessage(const MessageEntity& a, const MessageEntity& b)
{
    return a.id == b.id && a.timestamp == b.timestamp && a.senderId == b.senderId && a.flags == b.flags
        && a.reactions == b.reactions && sameText(a.content, b.content) && sameText(a.subject, b.subject)
        && sameText(a.senderFullName, b.senderFullName) && a.avatarUrl == b.avatarUrl
        && a.streamId == b.streamId && a.type == b.type && a.isMeMessage == b.isMeMessage
        && a.displayRecipient == b.displayRecipient;
}

bool MessageListRow::operator==(const MessageListRow& other) const
{
    return order == other.order && isNewDay == other.isNewDay && isMyMessage == other.isMyMessage
        && isSelected == other.isSelected && separatorNewDay == other.separatorNewDay
        && separatorNewTopic == other.separatorNewTopic && showUnreadMarker == other.showUnreadMarker
        && markerUnreadCount == other.markerUnreadCount && body == other.body
        && sameMessage(message, other.message);
}
