/*
 * Refuses an invalid URL or one carrying a user name or password, then leaves the scheme and host
 * rule to the organization link check.
 */
#include "core/utils/download_url.h"

#include "core/errors/app_error.h"
#include "core/utils/organization_link.h"

bool isAllowedDownloadUrl(const QUrl& url)
{
    return url.isValid() && url.userInfo().isEmpty() && isValidOrganizationLink(url.toString(QUrl::FullyEncoded));
}

void requireAllowedDownloadUrl(const QUrl& url)
{
    if (!isAllowedDownloadUrl(url))
        throw AppError(QStringLiteral("Download URL must use https."));
}
