/*
 * Reads a conversation participant from JSON and writes the notification form, whose "userId" key
 * is one that fromJson accepts back.
 */
#include "domain/messages/entities/recipient_entity.h"

#include "core/utils/json_lenient.h"

QJsonObject RecipientEntity::toJson() const
{
    return {{QStringLiteral("email"), email}, {QStringLiteral("userId"), userId}, {QStringLiteral("full_name"), fullName}};
}

RecipientEntity RecipientEntity::fromJson(const QJsonObject& json)
{
    RecipientEntity recipient;
    for (const char* key : {"id", "user_id", "userId"}) {
        const QJsonValue value = json.value(QLatin1String(key));
        // The first key holding a number wins: {"id": "7", "user_id": 8} gives 8, as the text is
        // passed over.
        if (value.isDouble()) {
            recipient.userId = JsonLenient::integer(value, -1);
            break;
        }
    }
    recipient.email = JsonLenient::string(json.value(QLatin1String("email")));
    recipient.fullName = JsonLenient::string(json.value(QLatin1String("full_name")));
    return recipient;
}
