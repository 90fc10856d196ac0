/*
 * Converts a message between its JSON form, the DTO and the domain entity. Reading goes key by key
 * through JsonReader and WireNumber, and the first bad required key aborts it with an exception,
 * so no half-filled message is returned. The recipient needs its own reader because its JSON type
 * tells a channel message from a direct one. toJson writes the same shape back, and toEntity
 * copies the fields across.
 */
#include "data/messages/dto/message_dto.h"

#include "core/errors/wire_format_error.h"
#include "core/utils/server_text.h"
#include "data/messages/dto/recipient_dto.h"
#include "data/messages/dto/wire_number.h"
#include "domain/messages/entities/message_entity.h"

namespace {

// Chooses the variant by the JSON type of the value, without looking at the message's "type" key:
// a string is a channel name, an array is the list of people in a direct message.
DisplayRecipient readDisplayRecipient(const JsonReader& reader)
{
    const QString key = QStringLiteral("display_recipient");
    const QJsonValue value = reader.object().value(key);
    if (value.isString())
        return StreamDisplayRecipient{server_text::channelName(value.toString())};
    if (value.isArray()) {
        const QList<RecipientDto> recipients = reader.requireObjectList<RecipientDto>(
            key, [](const JsonReader& element) { return RecipientDto::fromJson(element); });
        DirectMessageRecipients direct;
        direct.recipients.reserve(recipients.size());
        for (const RecipientDto& recipient : recipients)
            direct.recipients.append(recipient.toEntity());
        return direct;
    }
    // Undefined means the key is missing, which the reader reports by name. An explicit null is a
    // different JSON type, so it reaches the throw below along with numbers, booleans and objects.
    if (value.isUndefined())
        reader.fail(key, "a string or an array", value);
    throw WireFormatError(QStringLiteral("Unsupported display_recipient format: ") + DisplayRecipient::jsonTypeName(value));
}

} // namespace

MessageDto MessageDto::fromJson(const JsonReader& reader)
{
    MessageDto dto;
    dto.id = WireNumber::require(reader, QStringLiteral("id"));
    dto.isMeMessage = reader.requireBool(QStringLiteral("is_me_message"));
    dto.avatarUrl = reader.optionalString(QStringLiteral("avatar_url"));
    dto.content = reader.requireString(QStringLiteral("content"));
    dto.senderId = WireNumber::require(reader, QStringLiteral("sender_id"));
    // Sender name, subject and channel name pass through server_text while being read, so toJson
    // later writes the processed text, not the raw server text.
    dto.senderFullName = server_text::fullName(reader.requireString(QStringLiteral("sender_full_name")));
    dto.displayRecipient = readDisplayRecipient(reader);
    dto.type = reader.requireEnum<MessageType>(QStringLiteral("type"));
    // An absent list stays nullopt, distinct from an empty one: toJson writes the first as null
    // and the second as [].
    dto.flags = reader.optionalStringList(QStringLiteral("flags"));
    dto.streamId = WireNumber::optional(reader, QStringLiteral("stream_id"));
    dto.subject = server_text::topic(reader.requireString(QStringLiteral("subject")));
    dto.timestamp = WireNumber::require(reader, QStringLiteral("timestamp"));
    dto.reactions = reader.requireObjectList<ReactionDto>(
        QStringLiteral("reactions"), [](const JsonReader& element) { return ReactionDto::fromJson(element); });
    dto.recipientId = WireNumber::require(reader, QStringLiteral("recipient_id"));
    return dto;
}

MessageDto MessageDto::fromJson(const QJsonObject& json)
{
    return fromJson(JsonReader(json));
}

// Absent optionals are written as null rather than left out. QJsonValue() is null, which keeps its
// key in the object; an undefined value would drop it.
QJsonObject MessageDto::toJson() const
{
    QJsonValue recipient;
    // Mirrors readDisplayRecipient: string for a channel, array for direct messages, so the output
    // can be read back by fromJson.
    if (displayRecipient.isStream()) {
        recipient = displayRecipient.streamName();
    } else {
        QJsonArray list;
        // The values are positional, so their order must match RecipientDto's.
        for (const RecipientEntity& entry : displayRecipient.recipients())
            list.append(RecipientDto{entry.email, entry.userId, entry.fullName}.toJson());
        recipient = list;
    }
    QJsonArray reactionList;
    for (const ReactionDto& reaction : reactions)
        reactionList.append(reaction.toJson());
    QJsonValue flagList;
    if (flags)
        flagList = QJsonArray::fromStringList(*flags);
    return {{QStringLiteral("id"), id},
            {QStringLiteral("is_me_message"), isMeMessage},
            {QStringLiteral("avatar_url"), avatarUrl ? QJsonValue(*avatarUrl) : QJsonValue()},
            {QStringLiteral("content"), content},
            {QStringLiteral("sender_id"), senderId},
            {QStringLiteral("sender_full_name"), senderFullName},
            {QStringLiteral("display_recipient"), recipient},
            {QStringLiteral("flags"), flagList},
            {QStringLiteral("type"), enumToWire(type)},
            {QStringLiteral("stream_id"), streamId ? QJsonValue(*streamId) : QJsonValue()},
            {QStringLiteral("subject"), subject},
            {QStringLiteral("timestamp"), timestamp},
            {QStringLiteral("reactions"), reactionList},
            {QStringLiteral("recipient_id"), recipientId}};
}

// The recipient is already a domain type and is copied as it stands; reactions are converted one
// by one, in order.
MessageEntity MessageDto::toEntity() const
{
    MessageEntity entity;
    entity.id = id;
    entity.isMeMessage = isMeMessage;
    entity.avatarUrl = avatarUrl;
    entity.content = content;
    entity.senderId = senderId;
    entity.senderFullName = senderFullName;
    entity.displayRecipient = displayRecipient;
    entity.flags = flags;
    entity.type = type;
    entity.streamId = streamId;
    entity.subject = subject;
    entity.timestamp = timestamp;
    entity.reactions.reserve(reactions.size());
    for (const ReactionDto& reaction : reactions)
        entity.reactions.append(reaction.toEntity());
    entity.recipientId = recipientId;
    return entity;
}
