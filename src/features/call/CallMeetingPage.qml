import QtQuick
import QtWebEngine
import Halvory

// The meeting itself: a web view of the meeting address. Media may start
// without a gesture; the page gets the camera and the microphone while it
// stays on the meeting's origin, and nothing else.
WebEngineView {
    id: page
    objectName: "callMeetingPage"

    required property string meetUrl
    // Each answer given to the page, for whoever watches the meeting.
    signal permissionAnswered(string feature, bool granted)

    settings.playbackRequiresUserGesture: false

    Component.onCompleted: url = meetUrl
    onMeetUrlChanged: url = meetUrl

    function featureName(feature) {
        switch (feature) {
        case WebEngineView.MediaAudioCapture: return "audioCapture"
        case WebEngineView.MediaVideoCapture: return "videoCapture"
        case WebEngineView.MediaAudioVideoCapture: return "audioVideoCapture"
        case WebEngineView.Geolocation: return "geolocation"
        case WebEngineView.DesktopVideoCapture: return "desktopVideoCapture"
        case WebEngineView.DesktopAudioVideoCapture: return "desktopAudioVideoCapture"
        case WebEngineView.Notifications: return "notifications"
        }
        return ""
    }

    WebViewNotices {
        view: page
        onReloadRequested: page.reload()
    }

    onFeaturePermissionRequested: (securityOrigin, feature) => {
        const name = featureName(feature)
        const granted = MeetingPageRules.allows(page.meetUrl, page.url, name)
        page.grantFeaturePermission(securityOrigin, feature, granted)
        page.permissionAnswered(name, granted)
    }
}
