/*
 * Reads, writes and hashes a message's recipient, which is either a channel name or a list of
 * people. The JSON form alone decides the kind: a string becomes a channel and an array becomes
 * people. The accessors throw on the wrong kind, so callers test isStream or isDirect first, as
 * the hash does.
 */
#include "domain/messages/entities/display_recipient.h"

#include "core/errors/state_error.h"
#include "core/errors/wire_format_error.h"

#include <QJsonArray>
#include <cmath>

const QList<RecipientEntity>& DisplayRecipient::recipients() const
{
    if (const auto* direct = std::get_if<DirectMessageRecipients>(&m_value))
        return direct->recipients;
    throw StateError(QStringLiteral("DisplayRecipient is not direct message"));
}

const QString& DisplayRecipient::streamName() const
{
    if (const auto* stream = std::get_if<StreamDisplayRecipient>(&m_value))
        return stream->name;
    throw StateError(QStringLiteral("DisplayRecipient is not a stream"));
}

QJsonValue DisplayRecipient::toJson() const
{
    if (const auto* stream = std::get_if<StreamDisplayRecipient>(&m_value))
        return stream->name;
    QJsonArray list;
    // The variant has two kinds and the stream case has returned, so this get finds the list.
    for (const RecipientEntity& recipient : std::get<DirectMessageRecipients>(m_value).recipients)
        list.append(recipient.toJson());
    return list;
}

QString DisplayRecipient::jsonTypeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("Null");
    case QJsonValue::Bool: return QStringLiteral("bool");
    // JSON has one number type, so a value without a fraction is named an integer: 3.0 gives
    // "int", 3.5 gives "double".
    case QJsonValue::Double: return value.toDouble() == std::trunc(value.toDouble()) ? QStringLiteral("int")
                                                                                      : QStringLiteral("double");
    case QJsonValue::String: return QStringLiteral("String");
    case QJsonValue::Array: return QStringLiteral("List");
    case QJsonValue::Object: return QStringLiteral("Map");
    // A missing key reads as Undefined and is reported like an explicit null.
    case QJsonValue::Undefined: return QStringLiteral("Null");
    }
    return QStringLiteral("Null");
}

DisplayRecipient DisplayRecipient::fromJson(const QJsonValue& value)
{
    if (value.isString())
        return StreamDisplayRecipient{value.toString()};
    // An empty array is accepted and gives a direct message without recipients. One element that
    // is not an object rejects the whole value.
    if (value.isArray()) {
        DirectMessageRecipients direct;
        const QJsonArray array = value.toArray();
        direct.recipients.reserve(array.size());
        for (const QJsonValue& element : array) {
            if (!element.isObject()) {
                throw WireFormatError(QStringLiteral("Key \"display_recipient\" holds a list element of type %1, expected an object")
                                          .arg(jsonTypeName(element)));
            }
            direct.recipients.append(RecipientEntity::fromJson(element.toObject()));
        }
        return direct;
    }
    throw WireFormatError(QStringLiteral("Unsupported display_recipient format: ") + jsonTypeName(value));
}

// The order of the recipients counts here as it does in equality: the same people listed in
// another order make a different value.
size_t qHash(const DisplayRecipient& recipient, size_t seed)
{
    if (recipient.isStream())
        return qHash(recipient.streamName(), seed);
    return qHashRange(recipient.recipients().begin(), recipient.recipients().end(), seed);
}
