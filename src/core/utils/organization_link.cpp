#include "core/utils/organization_link.h"

#include <QUrl>

bool isValidOrganizationLink(const QString& text)
{
    const QString link = text.trimmed();
    if (link.isEmpty())
        return false;
    const QUrl url(link, QUrl::StrictMode);
    // QUrl lower-cases the scheme; the host is empty without "//" + authority.
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty();
}
