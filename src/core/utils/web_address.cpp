/*
 * Surrounding blanks are trimmed before the strict parse, which refuses malformed input instead of
 * repairing it.
 */
#include "core/utils/web_address.h"

#include "core/utils/links.h"

std::optional<QUrl> webAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !isAllowedUrlScheme(url, false))
        return std::nullopt;
    return url;
}
