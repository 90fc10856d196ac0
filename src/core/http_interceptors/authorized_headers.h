#pragma once

#include "core/http_adapters/http_request_options.h"

#include <QString>
#include <optional>

// What the credential store holds for one organization.
struct StoredCredentials {
    std::optional<QString> token; // "email:apiKey"
    std::optional<QString> sessionId;
    std::optional<QString> csrfToken;

    bool operator==(const StoredCredentials&) const = default;
};

// The headers of a request that carries the organization's credentials
// outside the shared client (media, downloads, the player): Authorization
// and Accept for a token with ":", X-CSRFToken and Referer for a CSRF token,
// and always the Cookie of the language, session and CSRF cookies.
HttpHeaders buildAuthorizedHeaders(const StoredCredentials& credentials, const QString& baseUrl);
