/*
 * Turns link text into an absolute URL and decides whether a URL may carry the organization's
 * credentials. Resolving does not filter: it hands back URLs of any scheme and host, and the later
 * check compares scheme, host and effective port with the base URL before it looks at the path. No
 * state is kept, so the overloads without a base read the current one anew on each call.
 */
#include "core/utils/origin_policy.h"

#include "core/config/app_constants.h"

namespace OriginPolicy {

namespace {

bool isUsableBase(const QUrl& base)
{
    return base.isValid() && !base.scheme().isEmpty() && !base.host().isEmpty();
}

} // namespace

std::optional<QUrl> resolveUri(const QString& text, const QString& baseUrl)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    if (!url.scheme().isEmpty() && !url.host().isEmpty())
        return url;
    const QUrl base(baseUrl.trimmed());
    // Comes before the test for a usable base because only the scheme is borrowed: with a blank
    // base, "//host/a" still resolves, as https.
    if (url.scheme().isEmpty() && trimmed.startsWith(QLatin1String("//"))) {
        const QString scheme = base.isValid() && !base.scheme().isEmpty() ? base.scheme() : QStringLiteral("https");
        const QUrl absolute(scheme + QLatin1Char(':') + trimmed, QUrl::TolerantMode);
        if (!absolute.isValid())
            return std::nullopt;
        return absolute;
    }
    if (!isUsableBase(base))
        return std::nullopt;
    return base.resolved(url);
}

std::optional<QUrl> resolveUri(const QString& text)
{
    return resolveUri(text, AppConstants::baseUrl());
}

bool isHttpScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int effectivePort(const QUrl& url)
{
    // The argument is what QUrl returns when no port is written, so an https URL without a port
    // equals one with ":443".
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool isUserUploadPath(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    // Field 0 is the empty text before the leading slash, so field 1 is the first segment:
    // "/user_uploads/1/a.png" matches, "/x/user_uploads" gives "x" and does not.
    return path.section(QLatin1Char('/'), 1, 1) == QLatin1String("user_uploads");
}

bool shouldUseAuthorizedClient(const QUrl& url, const QString& baseUrl)
{
    const QUrl base(baseUrl.trimmed());
    if (!base.isValid() || base.host().isEmpty())
        return false;
    if (!isHttpScheme(url) || !isHttpScheme(base))
        return false;
    if (url.scheme().toLower() != base.scheme().toLower() || url.host().toLower() != base.host().toLower()
        || effectivePort(url) != effectivePort(base))
        return false;
    return isUserUploadPath(url);
}

bool shouldUseAuthorizedClient(const QUrl& url)
{
    return shouldUseAuthorizedClient(url, AppConstants::baseUrl());
}

} // namespace OriginPolicy
