/*
 * Holds the checks and header edits that the credential interceptors call. They ask
 * `targetsScopeOrigin` before reading a secret, then hand what they read to `applyToken` or
 * `applyCookies`. Since `applyCookies` adds to the cookies already there, the session and CSRF
 * steps can follow one another without losing either cookie.
 */
#include "core/http_interceptors/credential_headers.h"

#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_request_options.h"

#include <QStringList>

namespace CredentialHeaders {

bool targetsScopeOrigin(const HttpRequestOptions& options, const QString& scope)
{
    return isSameOrigin(QUrl(options.urlWithoutQuery()), QUrl(scope.trimmed()));
}

std::optional<QByteArray> basicAuthorization(const std::optional<QString>& token)
{
    if (!token || !token->contains(QLatin1Char(':')))
        return std::nullopt;
    // The whole token is encoded, colon included: "a:b" gives "Basic YTpi".
    return "Basic " + token->toUtf8().toBase64();
}

void applyToken(HttpRequestOptions& options, const std::optional<QString>& token)
{
    const std::optional<QByteArray> authorization = basicAuthorization(token);
    // Leaving before either header is set keeps the request's own Accept when there is no usable
    // token.
    if (!authorization)
        return;
    options.setHeader("Authorization", *authorization);
    options.setHeader("Accept", acceptValue);
}

void applyCookies(HttpRequestOptions& options, const std::optional<QString>& cookie)
{
    QStringList pieces;
    const QString present = QString::fromUtf8(options.header("Cookie")).trimmed();
    if (!present.isEmpty())
        pieces << present;
    pieces << QString::fromLatin1(languageCookie);
    if (cookie)
        pieces << *cookie;
    // Each call adds the language cookie again, and normalizing drops the repeat, so calling this
    // twice on one request is harmless.
    options.setHeader("Cookie", normalizeCookie(pieces.join(QStringLiteral("; "))).toUtf8());
}

QString normalizeCookie(const QString& text)
{
    QStringList kept;
    for (const QString& raw : text.split(QLatin1Char(';'))) {
        const QString piece = raw.trimmed();
        // Whole pieces are compared, not names: "a=1; a=2; a=1" becomes "a=1; a=2", with both
        // values of "a" kept in first-seen order.
        if (!piece.isEmpty() && !kept.contains(piece))
            kept << piece;
    }
    return kept.join(QStringLiteral("; "));
}

bool isPresent(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

} // namespace CredentialHeaders
