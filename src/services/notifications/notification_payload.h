#pragma once

#include "domain/messages/entities/message_entity.h"

#include <QJsonObject>
#include <QString>

// What a desktop notification carries so that a click can open its message:
// {"message": the message's JSON form, "organizationId": the organization}.
struct NotificationPayload {
    MessageEntity message;
    qint64 organizationId = -1;

    QJsonObject toJson() const;
    // The message keeps its own key order.
    QString toJsonString() const;
    // Both throw WireFormatError for anything but that object.
    static NotificationPayload fromJson(const QJsonObject& json);
    static NotificationPayload fromJsonString(const QString& text);

    bool operator==(const NotificationPayload&) const = default;
};
