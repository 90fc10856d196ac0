#pragma once

#include "domain/auth/entities/api_key_entity.h"

#include <QJsonObject>
#include <QString>

// The reply of the password sign-in; every key is required.
struct FetchApiKeyResponseDto {
    QString apiKey;
    QString email;
    QString msg;
    QString result;
    qint64 userId = 0;  // a number, its fraction cut

    static FetchApiKeyResponseDto fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    ApiKeyEntity toEntity() const { return {apiKey, email}; }

    bool operator==(const FetchApiKeyResponseDto&) const = default;
};
