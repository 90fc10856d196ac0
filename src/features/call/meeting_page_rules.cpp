/*
 * Gives the meeting web views their answers as static calls, turning text into the types the link
 * functions take and leaving the decisions to them. The object holds no data of its own, so the
 * calls can come in any order.
 */
#include "features/call/meeting_page_rules.h"

#include "core/utils/web_address.h"
#include "features/call/meeting_link.h"

#include <QHash>

MeetingPageRules::MeetingPageRules(QObject* parent) : QObject(parent) {}

bool MeetingPageRules::isLoadable(const QString& address)
{
    return webAddress(address).has_value();
}

bool MeetingPageRules::allows(const QString& meetUrl, const QUrl& pageUrl, const QString& feature)
{
    // Built on the first call and kept for later ones. A MediaFeature value without an entry here
    // is refused by name, whatever mediaPermission would say of it.
    static const QHash<QString, MediaFeature> features{
        {QStringLiteral("audioCapture"), MediaFeature::audioCapture},
        {QStringLiteral("videoCapture"), MediaFeature::videoCapture},
        {QStringLiteral("audioVideoCapture"), MediaFeature::audioVideoCapture},
        {QStringLiteral("geolocation"), MediaFeature::geolocation},
        {QStringLiteral("notifications"), MediaFeature::notifications},
        {QStringLiteral("desktopVideoCapture"), MediaFeature::desktopVideoCapture},
        {QStringLiteral("desktopAudioVideoCapture"), MediaFeature::desktopAudioVideoCapture},
        {QStringLiteral("mouseLock"), MediaFeature::mouseLock},
    };
    const auto found = features.constFind(feature);
    // The lookup is case-sensitive: "audiocapture" finds nothing and is refused before the
    // addresses are compared.
    if (found == features.constEnd())
        return false;
    return mediaPermission(QUrl(meetUrl), pageUrl, *found);
}

QString MeetingPageRules::meetingLink(const QString& base, const QString& name, bool startWithVideoMuted)
{
    return buildMeetingLink(base, name, startWithVideoMuted);
}
