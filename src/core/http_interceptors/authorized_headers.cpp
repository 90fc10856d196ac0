/*
 * Builds a fresh header list from credentials already in hand, without reading the store. The
 * token, CSRF and session parts are independent of each other, and whichever are present end up in
 * the list.
 */
#include "core/http_interceptors/authorized_headers.h"

#include "core/http_interceptors/credential_headers.h"

#include <QStringList>

HttpHeaders buildAuthorizedHeaders(const StoredCredentials& credentials, const QString& baseUrl)
{
    HttpHeaders headers;
    // A token without ":" leaves out Accept as well as Authorization.
    if (const std::optional<QByteArray> authorization = CredentialHeaders::basicAuthorization(credentials.token)) {
        headers.append({"Authorization", *authorization});
        headers.append({QByteArray("Accept"), QByteArray(CredentialHeaders::acceptValue)});
    }
    const bool hasCsrf = CredentialHeaders::isPresent(credentials.csrfToken);
    if (hasCsrf) {
        headers.append({"X-CSRFToken", credentials.csrfToken->toUtf8()});
        headers.append({"Referer", baseUrl.toUtf8()});
    }
    // The language cookie starts the list, so the Cookie header is never empty. With session "s"
    // and CSRF token "c", "__Host-sessionid=s; __Host-csrftoken=c" follows it.
    QStringList cookies{QString::fromLatin1(CredentialHeaders::languageCookie)};
    if (CredentialHeaders::isPresent(credentials.sessionId))
        cookies << QStringLiteral("__Host-sessionid=") + *credentials.sessionId;
    if (hasCsrf)
        cookies << QStringLiteral("__Host-csrftoken=") + *credentials.csrfToken;
    headers.append({"Cookie", cookies.join(QStringLiteral("; ")).toUtf8()});
    return headers;
}
