/*
 * Resolves an organization's icon to an address that can be loaded.
 */
#include "domain/organizations/entities/organization_entity.h"

#include <QUrl>

QString OrganizationEntity::imageUrl() const
{
    // "/a.png" has no scheme, so it counts as relative and goes behind baseUrl.
    const QUrl url(icon.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isRelative() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return icon;
    return baseUrl + icon;
}
