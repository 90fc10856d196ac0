#pragma once

#include "domain/messages/entities/recipient_entity.h"

#include <QJsonObject>
#include <optional>

class JsonReader;

// A direct-message participant on the wire (also the recipients of typing events).
struct RecipientDto {
    QString email;
    qint64 userId = -1;
    std::optional<QString> fullName;

    // The user id from "id", else "user_id" (an integer), else -1; "email"
    // required text; "full_name" text or null.
    static RecipientDto fromJson(const JsonReader& reader);
    static RecipientDto fromJson(const QJsonObject& json);
    // {"email", "userId", "full_name"}.
    QJsonObject toJson() const;
    RecipientEntity toEntity() const;
};
