#pragma once

#include "domain/messages/entities/recipient_entity.h"

#include <QJsonValue>
#include <QList>
#include <variant>

// A channel message's recipient: the channel's name.
struct StreamDisplayRecipient {
    QString name;
    bool operator==(const StreamDisplayRecipient&) const = default;
};

// A direct message's recipients, in server order.
struct DirectMessageRecipients {
    QList<RecipientEntity> recipients;
    bool operator==(const DirectMessageRecipients&) const = default;
};

// Who a message went to: one of the two kinds above, with value equality.
class DisplayRecipient {
public:
    DisplayRecipient() : m_value(StreamDisplayRecipient{}) {}
    DisplayRecipient(StreamDisplayRecipient stream) : m_value(std::move(stream)) {}
    DisplayRecipient(DirectMessageRecipients direct) : m_value(std::move(direct)) {}

    bool isStream() const { return std::holds_alternative<StreamDisplayRecipient>(m_value); }
    bool isDirect() const { return std::holds_alternative<DirectMessageRecipients>(m_value); }

    // Checked accessors; the other kind raises StateError.
    const QList<RecipientEntity>& recipients() const;
    const QString& streamName() const;

    // The stream name as text, or the list of recipient objects.
    QJsonValue toJson() const;
    // A text gives a stream, a list of objects the recipients; anything else
    // raises WireFormatError "Unsupported display_recipient format: <type>".
    static DisplayRecipient fromJson(const QJsonValue& value);
    // The JSON type name used by that error.
    static QString jsonTypeName(const QJsonValue& value);

    bool operator==(const DisplayRecipient&) const = default;

private:
    std::variant<StreamDisplayRecipient, DirectMessageRecipients> m_value;
};

size_t qHash(const DisplayRecipient& recipient, size_t seed = 0);
