/*
 * Reads the presence replies into records and maps them to entities. The reply for all users needs
 * extra work, because QJsonObject sorts its keys: a small scanner walks the raw text to recover
 * the order of the entries, while the values still come from the parsed object. When the scanned
 * keys do not match the parsed object in number, the sorted order is used instead.
 */
#include "data/users/dto/presence_responses_dto.h"

#include "core/utils/json_reader.h"
#include "data/messages/dto/wire_number.h"

namespace {

// Skips a JSON string starting at text[i] == '"'; returns the index after it.
qsizetype skipString(const QByteArray& text, qsizetype i)
{
    // A backslash also skips the character after it, so an escaped quote does not end the string.
    // For an unterminated string the loop runs out and the text's size is returned, which ends the
    // caller's scan too.
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return text.size();
}

// The keys of the top-level object's member `member` (itself an object), in
// the order the text lists them. Empty when the text cannot be scanned.
QList<QString> memberKeysInOrder(const QByteArray& text, const QByteArray& member)
{
    QList<QString> keys;
    int depth = 0;
    bool inTarget = false;
    bool entered = false;
    // Depth is 1 inside the top-level object and 2 inside the wanted member. For
    // {"presences":{"b":{"website":{}},"a":{}}} the scan collects "b" and "a" at depth 2, passes
    // over "website" at depth 3, and returns when the closing brace brings depth back to 1.
    for (qsizetype i = 0; i < text.size();) {
        const char c = text[i];
        // Strings are consumed whole, so braces and colons inside them never affect the depth or
        // the key test.
        if (c == '"') {
            const qsizetype end = skipString(text, i);
            const QByteArray raw = text.mid(i, end - i);
            qsizetype next = end;
            while (next < text.size() && QChar::isSpace(uchar(text[next])))
                ++next;
            // A string is a key only if a colon follows it after optional whitespace; otherwise it
            // is a value.
            const bool isKey = next < text.size() && text[next] == ':';
            if (isKey && depth == 1 && !inTarget && raw == '"' + member + '"')
                inTarget = true;
            else if (isKey && inTarget && entered && depth == 2)
                keys.append(JsonReader::parseValue(raw).toString());
            i = end;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
            if (inTarget && depth == 2)
                entered = true;
        } else if (c == '}' || c == ']') {
            --depth;
            if (inTarget && entered && depth == 1)
                return keys;
        }
        ++i;
    }
    return keys;
}

} // namespace

UserPresenceResponseDto UserPresenceResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    UserPresenceResponseDto dto;
    dto.readEnvelopeInto(reader);
    dto.presence = PresenceDto::fromJson(reader.child(QStringLiteral("presence")));
    return dto;
}

UserPresenceResponseEntity UserPresenceResponseDto::toEntity() const
{
    UserPresenceResponseEntity entity;
    entity.msg = msg;
    entity.presence = presence.toEntity();
    return entity;
}

PresencesResponseDto PresencesResponseDto::fromJson(const QJsonObject& json, const QByteArray& text)
{
    const JsonReader reader(json);
    PresencesResponseDto dto;
    dto.readEnvelopeInto(reader);
    dto.serverTimestamp = reader.requireDouble(QStringLiteral("server_timestamp"));
    const JsonReader presences = reader.child(QStringLiteral("presences"));
    QList<QString> keys = text.isEmpty() ? QList<QString>() : memberKeysInOrder(text, "presences");
    // A key repeated in the text is listed twice by the scan but held once by the object, so the
    // counts 2 and 1 differ and the sorted keys are used. The same check covers a missing or
    // unscannable text.
    if (keys.size() != presences.object().size())
        keys = presences.object().keys();
    dto.presences.reserve(size_t(keys.size()));
    // Values are looked up by key in the parsed object; the scan decides only the order.
    for (const QString& email : keys)
        dto.presences.emplace_back(email, PresenceDto::fromJson(presences.child(email)));
    return dto;
}

// The entries go into a QJsonObject, so the reply order kept in the vector is not preserved in
// this output.
QJsonObject PresencesResponseDto::toJson() const
{
    QJsonObject map;
    for (const auto& [email, presence] : presences)
        map.insert(email, presence.toJson());
    return {{QStringLiteral("msg"), msg},
            {QStringLiteral("result"), result},
            {QStringLiteral("server_timestamp"), serverTimestamp},
            {QStringLiteral("presences"), map}};
}

// Keeps the order of the entries but drops the result and the server timestamp, which the entity
// does not receive.
PresencesResponseEntity PresencesResponseDto::toEntity() const
{
    PresencesResponseEntity entity;
    entity.msg = msg;
    entity.presences.reserve(presences.size());
    for (const auto& [email, presence] : presences)
        entity.presences.emplace_back(email, presence.toEntity());
    return entity;
}

UpdatePresenceResponseDto UpdatePresenceResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    UpdatePresenceResponseDto dto;
    dto.readEnvelopeInto(reader);
    dto.presenceLastUpdateId = WireNumber::optional(reader, QStringLiteral("presence_last_update_id"));
    return dto;
}

UpdatePresenceResponseEntity UpdatePresenceResponseDto::toEntity() const
{
    UpdatePresenceResponseEntity entity;
    entity.msg = msg;
    entity.presenceLastUpdateId = presenceLastUpdateId;
    return entity;
}
