/*
 * Normalizes base URLs, compares origins and makes server-relative URLs absolute by plain string
 * joining on the normalized base.
 */
#include "core/http_adapters/base_url.h"

QString normalizeBaseUrl(const QString& text)
{
    QString url = text.trimmed();
    // One slash goes, no more: a text ending in "//" keeps one, whereas organizationPath() strips
    // them all.
    if (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QString organizationPath(const QString& baseUrl)
{
    QString path = QUrl(baseUrl.trimmed()).path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

namespace {

int effectivePort(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // An explicit port wins over the scheme's default, so https with and without 443 compare
    // equal.
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

bool isSameOrigin(const QUrl& a, const QUrl& b)
{
    // Testing one host is enough, since an empty host in b then fails the comparison below.
    if (!a.isValid() || !b.isValid() || a.host().isEmpty())
        return false;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

QString organizationUrl(const QString& organizationBaseUrl, const QString& url)
{
    const QString base = normalizeBaseUrl(organizationBaseUrl);
    if (url.isEmpty() || base.isEmpty() || url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return url;
    // Protocol-relative: the organization's own scheme.
    if (url.startsWith(QLatin1String("//")))
        return QUrl(base).scheme() + QLatin1Char(':') + url;
    return url.startsWith(QLatin1Char('/')) ? base + url : base + QLatin1Char('/') + url;
}
