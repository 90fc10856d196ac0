#pragma once

#include <QJsonValue>
#include <QString>
#include <variant>

class OrderedJson;

// The value of a subscription property: a boolean (muted, notifications) or
// a text (the colour).
class SubscriptionValue {
public:
    SubscriptionValue(bool value) : m_value(value) {}
    SubscriptionValue(QString value) : m_value(std::move(value)) {}

    // A boolean or a text; anything else (null included) raises ArgumentError
    // "Unsupported value type for SubscriptionValue. Expected bool or String, got: <value>".
    static SubscriptionValue fromJson(const QJsonValue& value);

    bool isBool() const { return std::holds_alternative<bool>(m_value); }
    bool isString() const { return std::holds_alternative<QString>(m_value); }
    // Checked accessors; the other kind raises StateError.
    bool boolValue() const;
    const QString& stringValue() const;

    QJsonValue toJson() const;
    OrderedJson toOrderedJson() const;

    bool operator==(const SubscriptionValue&) const = default;

private:
    std::variant<bool, QString> m_value;
};
