import QtQuick
import Halvory

// An organization's icon, stretched to the item's size. It loads through the
// "organization" image provider, which sends credentials only to the
// organization whose origin the URL is on. The organization's icon URL is
// absolute already (made so against its own base URL); a relative one is
// not guessed against whatever organization is current and counts as none.
// Without a URL, or when loading fails, `failed` is set and the placeholder
// shows (callers may show their own instead).
Item {
    id: root
    property string imageUrl: ""
    property bool showPlaceholder: true
    readonly property string resolvedUrl: imageUrl.startsWith("http") ? imageUrl : ""
    readonly property bool failed: resolvedUrl === "" || image.status === Image.Error
    readonly property bool ready: image.status === Image.Ready

    Image {
        id: image
        objectName: "organizationImage"
        anchors.fill: parent
        source: root.resolvedUrl === "" ? "" : "image://organization/" + encodeURIComponent(root.resolvedUrl)
        sourceSize.width: Math.round(Math.max(1, root.width * 2))
        sourceSize.height: Math.round(Math.max(1, root.height * 2))
        fillMode: Image.Stretch
        asynchronous: true
        cache: false
        visible: !root.failed
    }
    Rectangle {
        anchors.fill: parent
        visible: root.failed && root.showPlaceholder
        color: Theme.colors.primaryContainer
        Image {
            anchors.centerIn: parent
            sourceSize.width: Math.round(parent.width * 0.6)
            sourceSize.height: Math.round(parent.height * 0.6)
            source: App.icon("business_center", Theme.colors.onPrimaryContainer)
        }
    }
}
