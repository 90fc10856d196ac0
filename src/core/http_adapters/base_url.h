#pragma once

#include <QString>
#include <QUrl>

// The one normalization of an organization's base URL, used for the
// preference, the organization rows, AppConstants and the credential scope:
// surrounding blanks trimmed and one trailing "/" removed.
QString normalizeBaseUrl(const QString& text);

// The path an organization is served under, without trailing "/" ("" for
// one at the root of its host): its API lives below it.
QString organizationPath(const QString& baseUrl);

// Whether two URLs share scheme, host and effective port.
bool isSameOrigin(const QUrl& a, const QUrl& b);

// A server-relative URL of an organization ("/avatar/8") made absolute
// against that organization's base URL, so it names its server wherever it
// is shown later; an absolute http(s) URL, an empty one, or one without a
// base stays as it is.
QString organizationUrl(const QString& organizationBaseUrl, const QString& url);
