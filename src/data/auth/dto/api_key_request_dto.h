/*
 * Carries the sign-in credentials from the domain entity to the form fields of the request.
 */
#pragma once

#include "core/http_adapters/http_body.h"
#include "domain/auth/entities/api_key_request_entity.h"

// The password sign-in as a URL-encoded form: "username", "password".
struct ApiKeyRequestDto {
    QString username;
    QString password;

    static ApiKeyRequestDto fromEntity(const ApiKeyRequestEntity& request) { return {request.username, request.password}; }
    // Returns raw values; the URL encoding belongs to the form body built from them.
    HttpBody::Fields toFields() const
    {
        return {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}};
    }
};
