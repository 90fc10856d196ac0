/*
 * Builds, reads, writes, compares and hashes chat messages. fromJson checks a JSON object key by
 * key and throws WireFormatError when a required one is missing or of the wrong type; toJsonText
 * writes the same keys in a fixed order, and toJson parses that text. Neither direction carries
 * delivery or localId. The questions about a message (unread, call, title, reactions) are answered
 * from its fields at each call, with nothing cached. Equality and qHash belong together: a field
 * may be hashed only if equality compares it.
 */
#include "domain/messages/entities/message_entity.h"

#include "core/errors/wire_format_error.h"
#include "core/utils/json_lenient.h"
#include "core/utils/ordered_json.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QtGlobal>

namespace {

// Its presence anywhere in the content makes a message a call, whether or not it stands inside a
// link.
const QString meetMarker = QStringLiteral("https://meet.");

// The last path segment of the message's first link; "" when there is none.
QString meetingNameOf(const QString& html)
{
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    const QRegularExpressionMatch match = href.match(html);
    if (!match.hasMatch())
        return {};
    QString link = match.captured(1);
    // The link comes from an HTML attribute, where "&" is written as an entity, so it is restored
    // before the URL is parsed.
    link.replace(QLatin1String("&amp;"), QLatin1String("&"));
    const QUrl url(link);
    if (!url.isValid())
        return {};
    // Empty segments are skipped, so a trailing slash does not hide the name: the path
    // "/rooms/Team%20sync/" gives "Team sync".
    const QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? QString() : segments.last();
}

// A missing key reads as Undefined, which is not a number, so it throws just as a wrong type does.
qint64 requiredNumber(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isDouble())
        throw WireFormatError(QStringLiteral("Key \"%1\" must be a number").arg(QLatin1String(key)));
    return JsonLenient::integer(value);
}

// An empty string passes; only a missing key or another type throws.
QString requiredText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        throw WireFormatError(QStringLiteral("Key \"%1\" must be a string").arg(QLatin1String(key)));
    return value.toString();
}

} // namespace

// The flags are present but empty, so a placeholder counts as unread. The timestamp is the current
// second, so two placeholders made at different times can compare unequal.
MessageEntity MessageEntity::fake(bool isMe, std::optional<QString> content)
{
    MessageEntity message;
    message.id = -1;
    message.isMeMessage = isMe;
    message.content = content.value_or(QStringLiteral("Loading..."));
    message.senderId = isMe ? 999 : 123;
    message.senderFullName = isMe ? QStringLiteral("You") : QStringLiteral("Sender");
    message.displayRecipient = StreamDisplayRecipient{QStringLiteral("General")};
    message.flags = QList<QString>{};
    message.type = MessageType::stream;
    message.subject = QStringLiteral("Loading...");
    message.timestamp = QDateTime::currentSecsSinceEpoch();
    message.recipientId = -1;
    return message;
}

// A message whose flags are absent counts as unread, while isMentioned answers false for it.
bool MessageEntity::isUnread() const
{
    return !flags || !flags->contains(QStringLiteral("read"));
}

bool MessageEntity::isMentioned() const
{
    return flags && flags->contains(QStringLiteral("mentioned"));
}

bool MessageEntity::isCall() const
{
    return content.contains(meetMarker);
}

// Nothing means that this is no call; an empty string means a call whose first link is missing or
// gives no name.
std::optional<QString> MessageEntity::callName() const
{
    if (!isCall())
        return std::nullopt;
    return meetingNameOf(content);
}

// The timestamp counts seconds and Qt takes milliseconds, hence the factor of 1000.
QDateTime MessageEntity::messageDate() const
{
    // In UTC: the chat list orders and compares these dates many times per
    // event, and a local time asks the system's zone at each comparison.
    // Shown times convert to local time where they are shown.
    return QDateTime::fromMSecsSinceEpoch(timestamp * 1000, Qt::UTC);
}

// The type and the kind of displayRecipient must agree, because the accessors used here throw
// StateError on the other kind.
QString MessageEntity::displayTitle() const
{
    if (type == MessageType::stream)
        return displayRecipient.streamName();
    const QList<RecipientEntity>& recipients = displayRecipient.recipients();
    // Lists of up to two recipients show the sender; from three on, all names are joined, as in
    // "Ann, Bob, Cy".
    if (recipients.size() <= 2)
        return senderFullName;
    QStringList names;
    for (const RecipientEntity& recipient : recipients)
        names << recipient.fullName;
    return names.join(QStringLiteral(", "));
}

// Groups by emoji name in one pass. Reactions smile by 5, heart by 7 and smile by 9 give smile
// with count 2 and users 5, 9, then heart with count 1 and user 7. The emoji code is taken from
// the first reaction of each name.
std::vector<std::pair<QString, ReactionDetails>> MessageEntity::aggregatedReactions() const
{
    std::vector<std::pair<QString, ReactionDetails>> result;
    // Holds positions in the result instead of pointers, since a growing vector may move its
    // elements.
    QHash<QString, size_t> indexByName;
    for (const ReactionEntity& reaction : reactions) {
        auto found = indexByName.constFind(reaction.emojiName);
        if (found == indexByName.constEnd()) {
            indexByName.insert(reaction.emojiName, result.size());
            result.emplace_back(reaction.emojiName,
                                ReactionDetails{1, reaction.emojiName, reaction.emojiCode, {reaction.userId}});
        } else {
            ReactionDetails& details = result[*found].second;
            ++details.count;
            details.userIds.append(reaction.userId);
        }
    }
    return result;
}

// Puts the sender's mention on the first line and the raw content in a quote block below it.
QString MessageEntity::makeForwardedContent() const
{
    return QStringLiteral("@_**") + senderFullName + QStringLiteral("**\n```quote\n") + content
         + QStringLiteral("\n```");
}

// An absent argument means "keep", so a copy can empty the flags with an empty list but cannot
// make the flags or the avatar absent again.
MessageEntity MessageEntity::copyWith(std::optional<QString> newAvatarUrl,
                                      std::optional<QString> newContent, std::optional<QList<QString>> newFlags,
                                      std::optional<QList<ReactionEntity>> newReactions) const
{
    MessageEntity copy = *this;
    if (newAvatarUrl)
        copy.avatarUrl = newAvatarUrl;
    if (newContent)
        copy.content = *newContent;
    if (newFlags)
        copy.flags = *newFlags;
    if (newReactions)
        copy.reactions = *newReactions;
    return copy;
}

// QJsonObject sorts its keys, so a caller that depends on their order must use toJsonText.
QJsonObject MessageEntity::toJson() const
{
    return QJsonDocument::fromJson(toJsonText()).object();
}

QByteArray MessageEntity::toJsonText() const
{
    // Stays a default value when the flags are absent, which keeps that case apart from an empty
    // list.
    OrderedJson flagList;
    if (flags) {
        flagList = OrderedJson::array();
        for (const QString& flag : *flags)
            flagList.append(flag);
    }
    OrderedJson reactionList = OrderedJson::array();
    for (const ReactionEntity& reaction : reactions) {
        reactionList.append(OrderedJson::object({{QStringLiteral("emoji_name"), reaction.emojiName},
                                                 {QStringLiteral("emoji_code"), reaction.emojiCode},
                                                 {QStringLiteral("reaction_type"), enumToWire(reaction.reactionType)},
                                                 {QStringLiteral("user_id"), reaction.userId}}));
    }
    OrderedJson recipient;
    if (displayRecipient.isStream()) {
        recipient = displayRecipient.streamName();
    } else {
        recipient = OrderedJson::array();
        for (const RecipientEntity& entry : displayRecipient.recipients()) {
            recipient.append(OrderedJson::object({{QStringLiteral("email"), entry.email},
                                                  {QStringLiteral("userId"), entry.userId},
                                                  {QStringLiteral("full_name"), entry.fullName}}));
        }
    }
    const OrderedJson object = OrderedJson::object({
        {QStringLiteral("id"), id},
        {QStringLiteral("is_me_message"), isMeMessage},
        {QStringLiteral("avatar_url"), avatarUrl ? OrderedJson(*avatarUrl) : OrderedJson()},
        {QStringLiteral("content"), content},
        {QStringLiteral("sender_id"), senderId},
        {QStringLiteral("sender_full_name"), senderFullName},
        {QStringLiteral("display_recipient"), recipient},
        {QStringLiteral("flags"), flagList},
        {QStringLiteral("type"), enumToWire(type)},
        {QStringLiteral("stream_id"), streamId ? OrderedJson(*streamId) : OrderedJson()},
        {QStringLiteral("subject"), subject},
        {QStringLiteral("timestamp"), timestamp},
        {QStringLiteral("reactions"), reactionList},
        {QStringLiteral("recipient_id"), recipientId},
    });
    return object.toCompactJson();
}

// Keys are checked in the order below, so with several bad ones the first decides the error.
// delivery and localId keep their defaults, delivered and empty.
MessageEntity MessageEntity::fromJson(const QJsonObject& json)
{
    MessageEntity message;
    message.id = requiredNumber(json, "id");
    const QJsonValue isMe = json.value(QLatin1String("is_me_message"));
    if (!isMe.isBool())
        throw WireFormatError(QStringLiteral("Key \"is_me_message\" must be a boolean"));
    message.isMeMessage = isMe.toBool();
    // An avatar that is missing or not a string is left absent instead of failing the message.
    const QJsonValue avatar = json.value(QLatin1String("avatar_url"));
    if (avatar.isString())
        message.avatarUrl = avatar.toString();
    message.content = requiredText(json, "content");
    message.senderId = requiredNumber(json, "sender_id");
    message.senderFullName = requiredText(json, "sender_full_name");
    message.displayRecipient = DisplayRecipient::fromJson(json.value(QLatin1String("display_recipient")));
    const QJsonValue flags = json.value(QLatin1String("flags"));
    // Anything but an array leaves the flags absent; elements that are not strings are converted
    // to text.
    if (flags.isArray()) {
        QList<QString> list;
        for (const QJsonValue& flag : flags.toArray())
            list.append(flag.isString() ? flag.toString() : flag.toVariant().toString());
        message.flags = list;
    }
    message.type = messageTypeFromJson(requiredText(json, "type"));
    const QJsonValue streamId = json.value(QLatin1String("stream_id"));
    if (streamId.isDouble())
        message.streamId = JsonLenient::integer(streamId);
    message.subject = requiredText(json, "subject");
    message.timestamp = requiredNumber(json, "timestamp");
    const QJsonValue reactions = json.value(QLatin1String("reactions"));
    // Anything but an array gives no reactions, yet a single element that is not an object rejects
    // the message.
    if (reactions.isArray()) {
        for (const QJsonValue& reaction : reactions.toArray()) {
            if (!reaction.isObject())
                throw WireFormatError(QStringLiteral("Key \"reactions\" must hold objects"));
            message.reactions.append(ReactionEntity::fromJson(reaction.toObject()));
        }
    }
    message.recipientId = requiredNumber(json, "recipient_id");
    return message;
}

// delivery and localId count, so a message that goes from sending to failed compares unequal and
// the change can be noticed.
bool operator==(const MessageEntity& a, const MessageEntity& b)
{
    return a.id == b.id && a.isMeMessage == b.isMeMessage && a.avatarUrl == b.avatarUrl && a.content == b.content
        && a.displayRecipient == b.displayRecipient && a.senderId == b.senderId && a.timestamp == b.timestamp
        && a.flags == b.flags && a.type == b.type && a.streamId == b.streamId && a.subject == b.subject
        && a.reactions == b.reactions && a.recipientId == b.recipientId && a.delivery == b.delivery
        && a.localId == b.localId;
}

// Flags, delivery and localId are compared but not hashed, which is allowed: messages differing
// only there share a hash and equality separates them. Adding the sender's name would break the
// rule that equal messages hash alike, as equality ignores it.
size_t qHash(const MessageEntity& message, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, message.id);
    seed = combine(seed, message.isMeMessage);
    // An absent avatar and an empty one hash the same but stay unequal; the absent stream id below
    // is likewise hashed as -1.
    seed = combine(seed, message.avatarUrl.value_or(QString()));
    seed = combine(seed, message.content);
    seed = combine(seed, message.displayRecipient);
    seed = combine(seed, message.senderId);
    seed = combine(seed, message.timestamp);
    seed = qHashRange(message.reactions.begin(), message.reactions.end(), seed);
    seed = combine(seed, int(message.type));
    seed = combine(seed, message.streamId.value_or(-1));
    seed = combine(seed, message.subject);
    seed = combine(seed, message.recipientId);
    return seed;
}
