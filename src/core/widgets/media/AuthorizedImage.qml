import QtQuick
import QtQuick.Window
import Halvory

// An image of the organization's server, fetched as bytes with the
// organization's credentials only where the same-origin rule allows, and
// kept in the process-wide cache of 50. A skeleton while loading, a white
// box for bytes that are no image, the grey error box when nothing came.
// A tap with bytes opens the viewer, handing the bytes over by their cache
// key (the thumbnail's link) rather than copying them.
Item {
    id: view
    objectName: "authorizedImage"
    property string imageUrl: ""
    property string thumbnailUrl: ""
    property int fit: Image.PreserveAspectFit
    // The box's size; -1 when none is given.
    property real imageWidth: -1
    property real imageHeight: -1

    readonly property bool narrow: App.screenSize(Window.width) >= 3
    readonly property string source: MediaViews.imageSource(thumbnailUrl)
    // "loading", "shown", "undecodable" or "error"
    readonly property string phase: {
        if (source === "")
            return "error"
        switch (picture.status) {
        case Image.Ready: return "shown"
        case Image.Error: return MediaViews.hasImageBytes(thumbnailUrl) ? "undecodable" : "error"
        case Image.Null: return "error"
        default: return "loading"
        }
    }
    readonly property bool loading: phase === "loading"
    readonly property bool hasBytes: phase === "shown" || phase === "undecodable"
    // Without a given width: 300 while loading (and for the boxes that stand
    // in for an image), the image's own width once shown. A given box is
    // the most the image takes: a smaller picture (a thumbnail's name gives
    // the server's bound, not the picture's size) keeps its own size, as
    // drawing it larger only blurs it.
    readonly property bool ownSizeKnown: phase === "shown" && picture.implicitWidth > 0 && picture.implicitHeight > 0
    readonly property bool shrunk: ownSizeKnown && imageWidth >= 0 && picture.implicitWidth < imageWidth
    readonly property real boxWidth: imageWidth >= 0 ? (shrunk ? picture.implicitWidth : imageWidth)
        : (phase === "shown" ? picture.implicitWidth : 300)
    readonly property real boxHeight: shrunk ? picture.implicitHeight
        : ((imageHeight < 0 || (loading && narrow)) ? 250 : imageHeight)

    implicitWidth: boxWidth
    implicitHeight: boxHeight

    Rectangle {
        id: skeleton
        objectName: "authorizedImageSkeleton"
        anchors.fill: parent
        visible: view.loading
        radius: 8
        color: Theme.colors.surfaceContainerHighest
        SequentialAnimation on opacity {
            running: skeleton.visible
            loops: Animation.Infinite
            NumberAnimation { from: 1; to: 0.45; duration: 700; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 0.45; to: 1; duration: 700; easing.type: Easing.InOutQuad }
        }
    }

    Image {
        id: picture
        objectName: "authorizedImagePicture"
        anchors.fill: parent
        visible: view.phase === "shown"
        source: view.source
        asynchronous: true
        cache: false
        fillMode: view.fit
    }

    Rectangle {
        objectName: "authorizedImageUndecodable"
        anchors.fill: parent
        visible: view.phase === "undecodable"
        color: "#FFFFFF"
    }

    Rectangle {
        objectName: "authorizedImageError"
        anchors.fill: parent
        visible: view.phase === "error"
        radius: 8
        color: "#E0E0E0"
        Image {
            anchors.centerIn: parent
            sourceSize.width: 24
            sourceSize.height: 24
            source: App.icon("error", "#E53935")
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: view.hasBytes
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: App.router.pushNamed("/image-full-screen", {}, { imageUrl: view.imageUrl, bytes: view.thumbnailUrl })
    }
}
