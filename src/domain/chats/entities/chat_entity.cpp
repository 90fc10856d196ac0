/*
 * Builds chat list rows from messages and advances them as further messages come in. A row starts
 * in createChatFromMessage, and updateLastMessage then folds in one message at a time. That method
 * and copyWith work on a copy and return it, so the caller has to store the result for a change to
 * take effect. Equality and hash are written by hand and have to be kept in step with the fields.
 */
#include "domain/chats/entities/chat_entity.h"

#include "core/utils/colors.h"
#include "domain/messages/entities/message_entity.h"

#include <QHashFunctions>

namespace {

// The recipients include the own user, so fewer than three means a two-person chat or a chat with
// oneself. createChatFromMessage uses the same bound to tell direct from group rows.
bool isTwoPersonPrivate(const MessageEntity& message)
{
    return message.type == MessageType::private_ && message.displayRecipient.recipients().size() < 3;
}

} // namespace

ChatEntity ChatEntity::createChatFromMessage(const MessageEntity& message, std::optional<qint64> ownUserId)
{
    ChatEntity chat;
    const bool isStream = message.type == MessageType::stream;
    if (isStream)
        chat.type = ChatType::channel;
    else
        chat.type = message.displayRecipient.recipients().size() < 3 ? ChatType::direct : ChatType::groupDirect;

    chat.chatId = message.recipientId;
    chat.displayTitle = message.displayTitle();
    chat.lastMessageId = message.id;
    chat.lastMessagePreview = message.content;
    chat.lastMessageSenderName = message.senderFullName;
    chat.lastMessageDate = message.messageDate();
    // A message already read leaves the unread set empty and the first unread id absent.
    if (message.isUnread()) {
        chat.unreadMessages.insert(message.id);
        chat.firstUnreadMessageId = message.id;
    }
    if (chat.type == ChatType::direct)
        chat.avatarUrl = message.avatarUrl;
    // A row gets either a channel id or participant ids, not both.
    if (isStream) {
        chat.channelId = message.streamId;
    } else {
        // Ids keep the recipients' order, and equality compares them in that order.
        QList<qint64> ids;
        for (const RecipientEntity& recipient : message.displayRecipient.recipients())
            ids.append(recipient.userId);
        chat.dmIds = ids;
    }

    // One's own message names oneself as sender: take the other participant
    // from the recipients instead (a chat with oneself keeps one's own).
    if (chat.type == ChatType::direct && ownUserId && message.senderId == *ownUserId) {
        // With own id 5 and recipients 5 and 8, the loop skips 5, takes the name of 8 and stops.
        // With 5 as the only recipient nothing matches, so the message's title and avatar stay.
        for (const RecipientEntity& recipient : message.displayRecipient.recipients()) {
            if (recipient.userId != *ownUserId) {
                chat.displayTitle = recipient.fullName;
                chat.avatarUrl.reset();  // the recipient list carries no avatar
                break;
            }
        }
    }
    return chat;
}

ChatEntity ChatEntity::updateLastMessage(const MessageEntity& message, bool isMyMessage,
                                         bool forceUpdateLastMessage) const
{
    ChatEntity chat = *this;
    // One's own message skips this block, so it neither retitles the row nor counts as unread.
    if (!isMyMessage) {
        chat.displayTitle = message.displayTitle();
        // A message without an avatar keeps the row's old one.
        if (isTwoPersonPrivate(message) && message.avatarUrl)
            chat.avatarUrl = message.avatarUrl;
        // This does not depend on the date test below: an older unread message joins the set even
        // though the preview stays. The row's firstUnreadMessageId is not touched here.
        if (message.isUnread())
            chat.unreadMessages.insert(message.id);
    }
    const QDateTime date = message.messageDate();
    // Within one second the id decides, so the newer message always wins.
    const bool isLater = date > lastMessageDate || (date == lastMessageDate && message.id > lastMessageId);
    // If the row shows id 40, a message of the same second with id 41 replaces it and id 39 does
    // not. The message already shown is not later than itself, so refreshing its edited text needs
    // the force flag, which can also move the preview back to an older message.
    if (isLater || forceUpdateLastMessage) {
        chat.lastMessageId = message.id;
        chat.lastMessageDate = date;
        chat.lastMessagePreview = message.content;
        chat.lastMessageSenderName = message.senderFullName;
    }
    return chat;
}

ChatEntity ChatEntity::copyWith(const Changes& changes) const
{
    ChatEntity copy = *this;
    if (changes.displayTitle)
        copy.displayTitle = *changes.displayTitle;
    // The avatar, like the topics and the colour, can be replaced but not reset to absent, because
    // an absent change means keep.
    if (changes.avatarUrl)
        copy.avatarUrl = changes.avatarUrl;
    if (changes.lastMessageId)
        copy.lastMessageId = *changes.lastMessageId;
    if (changes.lastMessagePreview)
        copy.lastMessagePreview = *changes.lastMessagePreview;
    if (changes.lastMessageSenderName)
        copy.lastMessageSenderName = *changes.lastMessageSenderName;
    if (changes.lastMessageDate)
        copy.lastMessageDate = *changes.lastMessageDate;
    if (changes.unreadMessages)
        copy.unreadMessages = *changes.unreadMessages;
    if (changes.isPinned)
        copy.isPinned = *changes.isPinned;
    if (changes.isMuted)
        copy.isMuted = *changes.isMuted;
    if (changes.topics)
        copy.topics = changes.topics;
    if (changes.colorString)
        copy.colorString = changes.colorString;
    // Only the outer optional is tested and stripped, so an empty inner value overwrites the old
    // id. Assigning a bare std::nullopt to the field empties the outer one and keeps the id;
    // clearFirstUnread supplies the typed inner value.
    if (changes.firstUnreadMessageId)
        copy.firstUnreadMessageId = *changes.firstUnreadMessageId;
    return copy;
}

std::optional<QColor> ChatEntity::backgroundColor() const
{
    if (!colorString)
        return std::nullopt;
    try {
        return parseColor(*colorString);
    } catch (...) {
        return std::nullopt;  // an unparsable colour shows no background
    }
}

bool operator==(const ChatEntity& a, const ChatEntity& b)
{
    // Rows that differ only in firstUnreadMessageId compare equal. A new field has to be added
    // here by hand to count.
    return a.chatId == b.chatId && a.type == b.type && a.displayTitle == b.displayTitle
        && a.avatarUrl == b.avatarUrl && a.lastMessageId == b.lastMessageId
        && a.lastMessagePreview == b.lastMessagePreview && a.lastMessageDate == b.lastMessageDate
        && a.unreadMessages == b.unreadMessages && a.isPinned == b.isPinned && a.isMuted == b.isMuted
        && a.lastMessageSenderName == b.lastMessageSenderName && a.topics == b.topics
        && a.channelId == b.channelId && a.dmIds == b.dmIds && a.colorString == b.colorString;
}

size_t qHash(const ChatEntity& chat, size_t seed)
{
    // A subset of the equality fields: equal rows still hash alike.
    QtPrivate::QHashCombine combine;
    // Each field hashed here must also be compared above, or equal rows could hash apart. Fields
    // left out, such as isMuted, cost at most extra collisions.
    seed = combine(seed, chat.chatId);
    seed = combine(seed, int(chat.type));
    seed = combine(seed, chat.displayTitle);
    seed = combine(seed, chat.lastMessageId);
    seed = combine(seed, chat.lastMessagePreview);
    seed = combine(seed, chat.unreadMessages);
    return combine(seed, chat.isPinned);
}
