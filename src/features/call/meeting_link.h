#pragma once

#include <QString>
#include <QUrl>

struct OrganizationEntity;

// What a meeting page may ask the call web view for.
enum class MediaFeature {
    audioCapture,
    videoCapture,
    audioVideoCapture,
    geolocation,
    notifications,
    desktopVideoCapture,
    desktopAudioVideoCapture,
    mouseLock,
};

// The organization's meeting address without any trailing "/"; "" when it
// has none or it is not http or https with a host (no call dialog then).
QString meetingBaseUrl(const OrganizationEntity& organization);

// The base, "/", the call name and the start-muted setting. The name is
// trimmed and each run of white space becomes one "-"; "%", "/", "\", "?"
// and "#" are percent-encoded so the name stays one path segment and never
// cuts off the setting; every other character stays as typed.
QString buildMeetingLink(const QString& base, const QString& name, bool startWithVideoMuted);

// Camera and microphone are granted only while the top-level page is on the
// meeting address's origin (frames inside it included); anything else is denied.
bool mediaPermission(const QUrl& meetingUrl, const QUrl& topLevelUrl, MediaFeature feature);
