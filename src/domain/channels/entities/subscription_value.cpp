/*
 * Converts a setting between JSON and a variant that holds either a boolean or a text. The JSON
 * type picks the alternative on reading and the alternative picks the JSON type on writing, so a
 * value keeps its kind on a round trip.
 */
#include "domain/channels/entities/subscription_value.h"

#include "core/errors/argument_error.h"
#include "core/errors/state_error.h"
#include "core/utils/ordered_json.h"

SubscriptionValue SubscriptionValue::fromJson(const QJsonValue& value)
{
    // Nothing is coerced: the text "true" stays a text, and the number 1 is refused.
    if (value.isBool())
        return SubscriptionValue(value.toBool());
    if (value.isString())
        return SubscriptionValue(value.toString());
    throw ArgumentError(QStringLiteral("Unsupported value type for SubscriptionValue. Expected bool or String, got: ")
                        + OrderedJson::fromJsonValue(value).toCompactString());
}

bool SubscriptionValue::boolValue() const
{
    if (!isBool())
        throw StateError(QStringLiteral("SubscriptionValue holds a text, not a boolean"));
    return std::get<bool>(m_value);
}

// The reference points into this object, so it must not be used after the object is gone or
// reassigned.
const QString& SubscriptionValue::stringValue() const
{
    if (!isString())
        throw StateError(QStringLiteral("SubscriptionValue holds a boolean, not a text"));
    return std::get<QString>(m_value);
}

QJsonValue SubscriptionValue::toJson() const
{
    return isBool() ? QJsonValue(std::get<bool>(m_value)) : QJsonValue(std::get<QString>(m_value));
}

OrderedJson SubscriptionValue::toOrderedJson() const
{
    return isBool() ? OrderedJson(std::get<bool>(m_value)) : OrderedJson(std::get<QString>(m_value));
}
