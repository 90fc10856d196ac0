/*
 * Turns one JSON event into a typed record. EventDto::parse() looks at "type" first and hands the
 * object to the reader for that kind, which fills the common fields through start() and then its
 * own. Some keys are read only to check them and their values are dropped, so a call whose result
 * is unused is still part of the validation. An exception from any reader leaves parse() without a
 * record, and the caller decides what happens to the rest of the batch. Topic and channel names
 * pass through server_text before they are stored.
 */
#include "data/real_time_events/dto/event_dto.h"

#include "core/enums/message_type.h"
#include "core/enums/typing_message_type.h"
#include "core/utils/json_reader.h"
#include "core/utils/server_text.h"
#include "data/channels/dto/subscription_dto.h"
#include "data/messages/dto/message_dto.h"
#include "data/messages/dto/wire_number.h"
#include "data/users/dto/presence_dto.h"

#include <QDebug>

namespace {

// An absent topic stays absent and is not turned into an empty string, so the two can still be
// told apart.
std::optional<QString> cutTopic(const std::optional<QString>& topic)
{
    return topic ? std::optional<QString>(server_text::topic(*topic)) : std::nullopt;
}

const QString kId = QStringLiteral("id");
const QString kType = QStringLiteral("type");
const QString kOp = QStringLiteral("op");

// The type was matched against the wire names already by parse().
template <typename T>
std::shared_ptr<T> start(const JsonReader& reader, EventType type)
{
    // The id is read before any other field of the record, so an event without a usable id fails
    // here whatever its kind.
    auto event = std::make_shared<T>();
    event->id = WireNumber::require(reader, kId);
    event->type = type;
    return event;
}

EventPtr readTyping(const JsonReader& reader)
{
    auto event = start<TypingEventEntity>(reader, EventType::typing);
    // The value is dropped, but a message type outside the table still rejects the event.
    reader.requireEnum<TypingMessageType>(QStringLiteral("message_type"));
    event->op = reader.requireEnum<TypingEventOp>(kOp);
    const JsonReader sender = reader.child(QStringLiteral("sender"));
    event->sender.userId = WireNumber::require(sender, QStringLiteral("user_id"));
    sender.requireString(QStringLiteral("email"));
    // Recipients are checked for shape only; the record keeps the sender.
    if (const auto recipients = reader.optionalArray(QStringLiteral("recipients"))) {
        for (qsizetype i = 0; i < recipients->size(); ++i) {
            // Names the element in error messages: the second recipient gets the path of
            // "recipients" followed by [1].
            const QString path = reader.pathOf(QStringLiteral("recipients")) + QLatin1Char('[')
                                + QString::number(i) + QLatin1Char(']');
            // A non-object has to be refused here, because toObject() below would turn it into an
            // empty object and the error would then speak of a missing email.
            if (!recipients->at(i).isObject())
                JsonReader(QJsonObject(), path).fail(QString(), "an object", recipients->at(i));
            const JsonReader recipient(recipients->at(i).toObject(), path);
            recipient.requireString(QStringLiteral("email"));
            recipient.optionalString(QStringLiteral("full_name"));
        }
    }
    // Both keys may be absent; when present, they are checked and not stored.
    WireNumber::optional(reader, QStringLiteral("stream_id"));
    reader.optionalString(QStringLiteral("topic"));
    return event;
}

EventPtr readMessage(const JsonReader& reader)
{
    auto event = start<MessageEventEntity>(reader, EventType::message);
    // The nested message goes through the same DTO as other messages, so whatever that DTO refuses
    // rejects the whole event. The flags sit beside the message in the event, not inside it.
    event->message = MessageDto::fromJson(reader.child(QStringLiteral("message"))).toEntity();
    event->flags = reader.requireStringList(QStringLiteral("flags"));
    event->localMessageId = reader.optionalString(QStringLiteral("local_message_id"));
    return event;
}

EventPtr readPresence(const JsonReader& reader)
{
    auto event = start<PresenceEventEntity>(reader, EventType::presence);
    event->userId = WireNumber::require(reader, QStringLiteral("user_id"));
    reader.requireString(QStringLiteral("email"));
    // The timestamp is required but not kept; the record takes its presence data from the nested
    // object alone.
    reader.requireDouble(QStringLiteral("server_timestamp"));
    event->presence = PresenceDto::fromJson(reader.child(QStringLiteral("presence"))).toEntity();
    return event;
}

EventPtr readFlags(const JsonReader& reader)
{
    auto event = start<UpdateMessageFlagsEventEntity>(reader, EventType::updateMessageFlags);
    event->op = reader.requireEnum<UpdateMessageFlagsOp>(kOp);
    event->flag = reader.requireEnum<MessageFlag>(QStringLiteral("flag"));
    // The list is required even when "all" is true, so code that handles the event must look at
    // both fields.
    event->messages = WireNumber::requireList(reader, QStringLiteral("messages"));
    event->all = reader.requireBool(QStringLiteral("all"));
    return event;
}

EventPtr readReaction(const JsonReader& reader)
{
    auto event = start<ReactionEventEntity>(reader, EventType::reaction);
    event->op = reader.requireEnum<ReactionOp>(kOp);
    event->userId = WireNumber::require(reader, QStringLiteral("user_id"));
    event->messageId = WireNumber::require(reader, QStringLiteral("message_id"));
    event->emojiName = reader.requireString(QStringLiteral("emoji_name"));
    event->emojiCode = reader.requireString(QStringLiteral("emoji_code"));
    event->reactionType = reader.requireEnum<ReactionType>(QStringLiteral("reaction_type"));
    return event;
}

EventPtr readDelete(const JsonReader& reader)
{
    auto event = start<DeleteMessageEventEntity>(reader, EventType::deleteMessage);
    event->messageId = WireNumber::require(reader, QStringLiteral("message_id"));
    // Checked only. The record does not keep the message type; the stream id and topic below stay
    // empty when the event does not name them.
    reader.requireEnum<MessageType>(QStringLiteral("message_type"));
    event->streamId = WireNumber::optional(reader, QStringLiteral("stream_id"));
    event->topic = cutTopic(reader.optionalString(QStringLiteral("topic")));
    return event;
}

EventPtr readUnsupported(const JsonReader& reader);

EventPtr readUpdate(const JsonReader& reader)
{
    // The content comes only when an edit changed it; a move of messages to
    // another topic or channel names them, the old and the new place.
    auto event = start<UpdateMessageEventEntity>(reader, EventType::updateMessage);
    event->messageId = WireNumber::require(reader, QStringLiteral("message_id"));
    // Presence of the key decides, not its text: an edit that leaves an empty message still sets
    // hasContent. Once "content" is there, "rendered_content" is required as well.
    event->hasContent = reader.object().contains(QStringLiteral("content"));
    if (event->hasContent) {
        event->content = reader.requireString(QStringLiteral("content"));
        event->renderedContent = reader.requireString(QStringLiteral("rendered_content"));
    }
    if (reader.object().contains(QStringLiteral("message_ids")))
        event->messageIds = WireNumber::requireList(reader, QStringLiteral("message_ids"));
    // Makes sure the list covers the edited message itself. With message_id 7, a list of 8 and 9
    // becomes 7, 8, 9; a list that already holds 7 keeps its order; and with no list at all the
    // result is just 7.
    if (!event->messageIds.contains(event->messageId))
        event->messageIds.prepend(event->messageId);
    // These fields describe a move and stay empty when their keys are absent, so a plain content
    // edit can be told from a move.
    event->streamId = WireNumber::optional(reader, QStringLiteral("stream_id"));
    event->newStreamId = WireNumber::optional(reader, QStringLiteral("new_stream_id"));
    event->propagateMode = reader.optionalString(QStringLiteral("propagate_mode"));
    event->origSubject = cutTopic(reader.optionalString(QStringLiteral("orig_subject")));
    event->subject = cutTopic(reader.optionalString(QStringLiteral("subject")));
    return event;
}

// Each operation has keys of its own: only "update" names a property.
EventPtr readSubscription(const JsonReader& reader)
{
    auto event = start<SubscriptionEventEntity>(reader, EventType::subscription);
    event->op = reader.requireEnum<SubscriptionOp>(kOp);
    const QString subscriptions = QStringLiteral("subscriptions");
    // Only the fields of the matching operation are filled and the others keep their defaults, so
    // op must be checked before any of them is used.
    switch (event->op) {
    case SubscriptionOp::add:
        event->subscriptions = reader.requireObjectList<SubscriptionEntity>(
            subscriptions, [](const JsonReader& element) { return SubscriptionDto::fromJson(element).toEntity(); });
        break;
    case SubscriptionOp::remove:
        event->subscriptions =
            reader.requireObjectList<SubscriptionEntity>(subscriptions, [](const JsonReader& element) {
                // A removal is read for the channel's id and name alone. The other fields of this
                // entity hold defaults and say nothing about the channel.
                SubscriptionEntity ended;
                ended.streamId = WireNumber::require(element, QStringLiteral("stream_id"));
                ended.name = server_text::channelName(element.requireString(QStringLiteral("name")));
                return ended;
            });
        break;
    case SubscriptionOp::peerAdd:
    case SubscriptionOp::peerRemove:
        event->streamIds = WireNumber::requireList(reader, QStringLiteral("stream_ids"));
        event->userIds = WireNumber::requireList(reader, QStringLiteral("user_ids"));
        break;
    case SubscriptionOp::update:
        // A missing stream_id does not reject the update; it is recorded as -1, which users of the
        // record must treat as no channel.
        event->streamId = WireNumber::optional(reader, QStringLiteral("stream_id")).value_or(-1);
        event->property = reader.requireEnum<SubscriptionProperty>(QStringLiteral("property"));
        // Handed over as a raw JSON value, which is undefined when the key is missing, so
        // SubscriptionValue decides what it accepts.
        event->value = SubscriptionValue::fromJson(reader.object().value(QStringLiteral("value")));
        break;
    }
    return event;
}

EventPtr readUserTopic(const JsonReader& reader)
{
    auto event = start<UserTopicEventEntity>(reader, EventType::userTopic);
    event->streamId = WireNumber::require(reader, QStringLiteral("stream_id"));
    // Cut by the same function as the topics of message updates and deletions, so that equal
    // topics compare equal across events.
    event->topicName = server_text::topic(reader.requireString(QStringLiteral("topic_name")));
    event->visibilityPolicy = reader.requireEnum<TopicVisibilityPolicy>(QStringLiteral("visibility_policy"));
    return event;
}

EventPtr readUnsupported(const JsonReader& reader)
{
    // Sets the type itself instead of using the wire name, so a heartbeat also ends up as
    // unsupported. The id is still required, because it counts toward the last id of the batch.
    auto event = std::make_shared<UnsupportedEventEntity>();
    event->id = reader.requireInt(kId);
    event->type = EventType::unsupported;
    return event;
}

} // namespace

EventPtr EventDto::parse(const JsonReader& reader)
{
    const QJsonValue type = reader.object().value(kType);
    // Checked before the lookup, since toString() gives an empty string for a number or a missing
    // key and the event would pass as an unknown kind.
    if (!type.isString())
        reader.fail(kType, "a string", type);
    switch (eventTypeFromWire(type.toString())) {
    case EventType::typing: return readTyping(reader);
    case EventType::message: return readMessage(reader);
    case EventType::presence: return readPresence(reader);
    case EventType::updateMessageFlags: return readFlags(reader);
    case EventType::reaction: return readReaction(reader);
    case EventType::deleteMessage: return readDelete(reader);
    case EventType::updateMessage: return readUpdate(reader);
    case EventType::subscription: return readSubscription(reader);
    case EventType::userTopic: return readUserTopic(reader);
    case EventType::heartbeat:
    case EventType::unsupported: return readUnsupported(reader);
    }
    // Reached only if the lookup yields a value that none of the cases names; such an event is
    // treated like an unknown kind.
    return readUnsupported(reader);
}
