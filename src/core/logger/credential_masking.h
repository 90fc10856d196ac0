#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Masks credentials before anything reaches a log record.
namespace CredentialMasking {

inline constexpr auto mask = "***";

// Whether a query, form or JSON field of this name carries a secret.
bool isSecretField(const QString& name);
// Whether a text may name a secret field: holds one of those names in any
// case, or a JSON escape that could spell one. A text that may not has
// nothing to mask.
bool mayNameSecret(QLatin1StringView text);
// Authorization, X-CSRFToken: masked; Cookie and Set-Cookie: each value masked.
QList<QPair<QByteArray, QByteArray>> headers(const QList<QPair<QByteArray, QByteArray>>& headers);
// The URL without its user info, its secret query values masked.
QString url(const QUrl& url);
// A form body with secret fields masked.
QString formBody(const QByteArray& encoded);
// A JSON text with secret fields masked at any depth; nothing when not JSON.
std::optional<QString> jsonBody(const QByteArray& text);
// The first `chars` characters of a JSON text too long to be parsed for the
// log, with the value of every secret field masked as text (a value the cut
// ends in and fields of JSON written inside strings included), then as
// textBody.
QString jsonPrefix(const QByteArray& text, qsizetype chars);
// A text body with hidden CSRF form tokens and "api_key" values masked.
QString textBody(const QString& text);
// A free text (an error's description) with every URL in it masked as url().
QString urlsInText(const QString& text);

} // namespace CredentialMasking
