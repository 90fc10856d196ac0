/*
 * Builds reactions from JSON and writes them back, giving each constructed one a fresh identity
 * number. Parsing goes through fromJson, which demands the two emoji texts but falls back for the
 * type and the user id. The constructor then draws the identity from a process-wide counter;
 * toJson leaves it out, so a round trip yields a different reaction.
 */
#include "domain/messages/entities/reaction_entity.h"

#include "core/errors/wire_format_error.h"
#include "core/utils/json_lenient.h"

#include <atomic>

namespace {

// Each constructed reaction is a new object; copies share its identity.
quint64 nextIdentity()
{
    static std::atomic<quint64> counter{0};
    // Pre-increment makes the first identity 1, and the atomic keeps numbers distinct across
    // threads.
    return ++counter;
}

QString requiredText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        throw WireFormatError(QStringLiteral("Key \"%1\" must be a string").arg(QLatin1String(key)));
    return value.toString();
}

} // namespace

ReactionEntity::ReactionEntity(QString emojiName_, QString emojiCode_, ReactionType reactionType_, qint64 userId_)
    : emojiName(std::move(emojiName_)), emojiCode(std::move(emojiCode_)), reactionType(reactionType_), userId(userId_),
      m_identity(nextIdentity())
{
}

QJsonObject ReactionEntity::toJson() const
{
    return {{QStringLiteral("emoji_name"), emojiName},
            {QStringLiteral("emoji_code"), emojiCode},
            {QStringLiteral("reaction_type"), enumToWire(reactionType)},
            {QStringLiteral("user_id"), userId}};
}

ReactionType ReactionEntity::reactionTypeFromJson(const QJsonValue& value)
{
    const QString text = value.isString() ? value.toString() : QString();
    // Compares wire texts: "realm_emoji" gives realm, while "realm" matches no row and ends as
    // unicode.
    for (const auto& entry : EnumTraits<ReactionType>::entries) {
        if (text == enum_detail::toQString(entry.wire))
            return entry.value;
    }
    return ReactionType::unicode;
}

ReactionEntity ReactionEntity::fromJson(const QJsonObject& json)
{
    qint64 userId = -1;
    for (const char* key : {"user_id", "userId"}) {
        const QJsonValue value = json.value(QLatin1String(key));
        // A key holding a non-number is passed over like a missing one, so a text under "user_id"
        // still lets "userId" count.
        if (value.isDouble()) {
            userId = JsonLenient::integer(value, -1);
            break;
        }
    }
    return ReactionEntity(requiredText(json, "emoji_name"), requiredText(json, "emoji_code"),
                          reactionTypeFromJson(json.value(QLatin1String("reaction_type"))), userId);
}
