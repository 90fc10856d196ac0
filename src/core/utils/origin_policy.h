#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Where a media link points and whether the organization's credentials may
// go with it. The overloads without a base URL read AppConstants::baseUrl().
namespace OriginPolicy {

// A link of message HTML as a URL: absolute http(s) links as they are,
// "//host/..." with the base URL's scheme ("https" without a usable base),
// anything else resolved against the base URL. Absent for a blank or
// unparsable text, or a relative link without a usable base.
std::optional<QUrl> resolveUri(const QString& text, const QString& baseUrl);
std::optional<QUrl> resolveUri(const QString& text);

bool isHttpScheme(const QUrl& url);
// The explicit port, else 443 for https and 80 otherwise.
int effectivePort(const QUrl& url);
// The first path segment is exactly "user_uploads".
bool isUserUploadPath(const QUrl& url);

// The same-origin rule: credentials go only to an upload on the
// organization's own scheme, host and effective port.
bool shouldUseAuthorizedClient(const QUrl& url, const QString& baseUrl);
bool shouldUseAuthorizedClient(const QUrl& url);

} // namespace OriginPolicy
