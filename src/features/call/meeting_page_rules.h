#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// What the meeting web views ask of the call rules: which addresses they may
// load and how a page's permission request is answered.
class MeetingPageRules : public QObject {
    Q_OBJECT
public:
    explicit MeetingPageRules(QObject* parent = nullptr);

    // Only http and https addresses with a host are loaded.
    Q_INVOKABLE static bool isLoadable(const QString& address);
    // `feature` names the request: "audioCapture", "videoCapture",
    // "audioVideoCapture", "geolocation", "notifications",
    // "desktopVideoCapture", "desktopAudioVideoCapture", "mouseLock";
    // an unknown name is refused.
    // The create-call dialog's link: base, "/", the call name, the start-muted setting.
    Q_INVOKABLE static QString meetingLink(const QString& base, const QString& name, bool startWithVideoMuted);
    Q_INVOKABLE static bool allows(const QString& meetUrl, const QUrl& pageUrl, const QString& feature);
};
