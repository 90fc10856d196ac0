/*
 * Turns a notification's payload into JSON text and back, so that a click can find its message and
 * organization again. Reading goes in two steps: the text must parse as a JSON object, then that
 * object's two keys are checked and converted.
 */
#include "services/notifications/notification_payload.h"

#include "core/errors/wire_format_error.h"
#include "core/utils/json_lenient.h"

#include <QJsonDocument>
#include <QJsonParseError>

QJsonObject NotificationPayload::toJson() const
{
    return {{QStringLiteral("message"), message.toJson()}, {QStringLiteral("organizationId"), organizationId}};
}

QString NotificationPayload::toJsonString() const
{
    // Joined by hand because a QJsonObject sorts its keys, which would reorder the message's own.
    // Organization 7 gives {"message":{...},"organizationId":7}.
    return QStringLiteral("{\"message\":") + QString::fromUtf8(message.toJsonText())
        + QStringLiteral(",\"organizationId\":") + QString::number(organizationId) + QLatin1Char('}');
}

NotificationPayload NotificationPayload::fromJson(const QJsonObject& json)
{
    const QJsonValue message = json.value(QLatin1String("message"));
    // A missing key reads as undefined and fails here too.
    if (!message.isObject())
        throw WireFormatError(QStringLiteral("Key \"message\" must be an object"));
    const QJsonValue organizationId = json.value(QLatin1String("organizationId"));
    // A number in quotes, such as "7", is refused.
    if (!organizationId.isDouble())
        throw WireFormatError(QStringLiteral("Key \"organizationId\" must be a number"));
    return {MessageEntity::fromJson(message.toObject()), JsonLenient::integer(organizationId)};
}

NotificationPayload NotificationPayload::fromJsonString(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Empty text also ends here, as a parse error.
    if (error.error != QJsonParseError::NoError)
        throw WireFormatError(QStringLiteral("The notification payload is not JSON: ") + error.errorString());
    if (!document.isObject())
        throw WireFormatError(QStringLiteral("The notification payload is not a JSON object"));
    return fromJson(document.object());
}
