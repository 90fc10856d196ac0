#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

struct HttpRequestOptions;

// The header rules the credential interceptors of the shared and the
// per-organization clients share.
namespace CredentialHeaders {

inline constexpr auto languageCookie = "django_language=ru";
inline constexpr auto acceptValue = "application/json, text/javascript, */*; q=0.01";

// Whether the request goes to the origin of the organization whose
// credentials are kept under `scope`; credentials never go anywhere else.
bool targetsScopeOrigin(const HttpRequestOptions& options, const QString& scope);

// The "Authorization" value for a token "email:apiKey"; none for a token
// without ":".
std::optional<QByteArray> basicAuthorization(const std::optional<QString>& token);

// "Authorization: Basic ..." and "Accept" for a token "email:apiKey"; a
// token without ":" adds nothing.
void applyToken(HttpRequestOptions& options, const std::optional<QString>& token);

// Sets "Cookie" to the present cookies, the language cookie and `cookie`
// (when given), normalized.
void applyCookies(HttpRequestOptions& options, const std::optional<QString>& cookie);

// Split on ";", trim, drop empty pieces and exact repeats, join with "; ".
QString normalizeCookie(const QString& text);

bool isPresent(const std::optional<QString>& value);

} // namespace CredentialHeaders
