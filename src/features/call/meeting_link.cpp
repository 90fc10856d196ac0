/*
 * Builds the web address of a call from an organization's configured address and a call name, and
 * decides which permission requests of the meeting page are granted. Both the base address and the
 * finished link pass through the same slash stripping, so exactly one "/" stands between base and
 * name. The permission check works on origins: scheme, host and port. The functions keep no state.
 */
#include "features/call/meeting_link.h"

#include "core/utils/web_address.h"
#include "domain/organizations/entities/organization_entity.h"

namespace {

QString withoutTrailingSlashes(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// Runs of white space (spaces, tabs, line breaks) as one "-".
QString dashedWords(const QString& text)
{
    QString result;
    bool inSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!inSpace)
                result += QLatin1Char('-');
            inSpace = true;
            continue;
        }
        inSpace = false;
        result += c;
    }
    return result;
}

QString encodedSegment(const QString& name)
{
    QString result;
    // One pass over the typed text, so the "%" signs added here are not encoded again. A typed "%"
    // is encoded too: "a%2Fb" becomes "a%252Fb" and decodes back to what was typed.
    for (const QChar c : name) {
        switch (c.unicode()) {
        case '%': result += QStringLiteral("%25"); break;
        case '/': result += QStringLiteral("%2F"); break;
        case '\\': result += QStringLiteral("%5C"); break;
        case '?': result += QStringLiteral("%3F"); break;
        case '#': result += QStringLiteral("%23"); break;
        default: result += c;
        }
    }
    return result;
}

int effectivePort(const QUrl& url)
{
    // An https address without a port and one with an explicit 443 count as the same origin.
    return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().toLower() == b.scheme().toLower() && a.host().toLower() == b.host().toLower()
        && effectivePort(a) == effectivePort(b);
}

bool isCameraOrMicrophone(MediaFeature feature)
{
    return feature == MediaFeature::audioCapture || feature == MediaFeature::videoCapture
        || feature == MediaFeature::audioVideoCapture;
}

} // namespace

QString meetingBaseUrl(const OrganizationEntity& organization)
{
    const QString base = withoutTrailingSlashes(organization.meetingUrl.value_or(QString()).trimmed());
    return webAddress(base) ? base : QString();
}

QString buildMeetingLink(const QString& base, const QString& name, bool startWithVideoMuted)
{
    // Trimming comes before dashing, or outer spaces would turn into dashes: " Team  sync? " gives
    // "Team-sync%3F".
    return withoutTrailingSlashes(base) + QLatin1Char('/') + encodedSegment(dashedWords(name.trimmed()))
        + QStringLiteral("#config.startWithVideoMuted=")
        + (startWithVideoMuted ? QStringLiteral("true") : QStringLiteral("false"));
}

bool mediaPermission(const QUrl& meetingUrl, const QUrl& topLevelUrl, MediaFeature feature)
{
    // Without the address check two empty URLs would pass as one origin: no scheme, no host and
    // port 80 on both sides.
    if (!isCameraOrMicrophone(feature) || !webAddress(meetingUrl.toString()))
        return false;
    return sameOrigin(meetingUrl, topLevelUrl);
}
