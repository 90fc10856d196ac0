/*
 * Sorts an address by its form, first match wins: a literal upload path is joined to the base as
 * plain text, a link with neither scheme nor host is resolved by QUrl, and the rest must be http
 * or https.
 */
#include "core/widgets/message/message_image_url.h"

#include <QUrl>

std::optional<QString> buildImageUrl(const QString& text, const QString& baseUrl)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.startsWith(QLatin1String("/user_uploads/"))) {
        if (baseUrl.isEmpty())
            return std::nullopt;
        return baseUrl + trimmed;
    }
    const QUrl url(trimmed);
    if (!url.isValid())
        return std::nullopt;
    // "//host/a.png" has an authority but no scheme, so it skips this branch and gives none below.
    if (url.scheme().isEmpty() && url.authority().isEmpty()) {
        const QUrl base(baseUrl);
        if (baseUrl.isEmpty() || !base.isValid())
            return std::nullopt;
        // Checked after resolving, when dot segments are merged: "a/../user_uploads/1.png" on a
        // base with path "/" passes.
        const QUrl resolved = base.resolved(url);
        if (!resolved.path().startsWith(QLatin1String("/user_uploads/")))
            return std::nullopt;
        return resolved.toString();
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.toString();
    return std::nullopt;
}
