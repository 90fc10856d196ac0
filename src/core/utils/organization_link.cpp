#include "core/utils/organization_link.h"

#include <QHostAddress>
#include <QUrl>

namespace {

// Loopback traffic never leaves the machine, so plain HTTP is acceptable there
// (the demo server and local test servers speak nothing else).
bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

} // namespace

bool isValidOrganizationLink(const QString& text)
{
    const QString link = text.trimmed();
    if (link.isEmpty())
        return false;
    const QUrl url(link, QUrl::StrictMode);
    // QUrl lower-cases the scheme; the host is empty without "//" + authority.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    if (scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return true;
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && isLoopbackHost(url.host());
}
