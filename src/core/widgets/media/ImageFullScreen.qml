pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The full-screen image viewer: the bytes it was handed (by the thumbnail's
// cache key, so no request is sent) or, with only a link, the full-size
// image fetched with the same-origin rule. Zooms from fitting inside the
// page to twice the scale that covers it; a tap, the back arrow and Escape
// close it. A failed fetch reaches the debug hook and leaves an empty view.
Rectangle {
    id: page
    objectName: "imageFullScreen"
    property string imageUrl: ""
    // The cache key of bytes already shown (the thumbnail's link), if any.
    property var bytes: undefined
    readonly property string source: typeof bytes === "string" && bytes !== ""
        ? MediaViews.imageSource(bytes) : MediaViews.fullSizeSource(imageUrl)
    readonly property bool fetching: picture.status === Image.Loading
    readonly property real fitScale: picture.implicitWidth > 0 && picture.implicitHeight > 0
        ? Math.min(width / picture.implicitWidth, height / picture.implicitHeight) : 1
    readonly property real coverScale: picture.implicitWidth > 0 && picture.implicitHeight > 0
        ? Math.max(width / picture.implicitWidth, height / picture.implicitHeight) : 1
    readonly property real minimumScale: fitScale
    readonly property real maximumScale: Math.max(fitScale, coverScale * 2)
    property real zoom: fitScale
    color: "#000000"
    focus: true

    onFitScaleChanged: zoom = fitScale
    // Focus once the route has placed the page.
    Timer {
        interval: 0
        running: true
        onTriggered: page.forceActiveFocus()
    }
    BackLayer {
        rank: BackLayer.Rank.conversation
        active: true
        onBack: MediaViews.closeFullscreenImage()
    }

    function zoomTo(next) {
        page.zoom = Math.max(page.minimumScale, Math.min(page.maximumScale, next))
    }

    Flickable {
        id: flick
        objectName: "imageFullScreenFlick"
        anchors.fill: parent
        contentWidth: Math.max(width, picture.implicitWidth * page.zoom)
        contentHeight: Math.max(height, picture.implicitHeight * page.zoom)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Image {
            id: picture
            objectName: "imageFullScreenPicture"
            source: page.source
            asynchronous: true
            cache: false
            width: implicitWidth * page.zoom
            height: implicitHeight * page.zoom
            x: (flick.contentWidth - width) / 2
            y: (flick.contentHeight - height) / 2
            smooth: true
        }

        PinchHandler {
            target: null
            property real startZoom: 1
            onActiveChanged: if (active) startZoom = page.zoom
            onActiveScaleChanged: page.zoomTo(startZoom * activeScale)
        }
        TapHandler {
            onTapped: MediaViews.closeFullscreenImage()
        }
        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: (event) => page.zoomTo(page.zoom * Math.pow(1.0015, event.angleDelta.y))
        }
    }

    BusyIndicator {
        objectName: "imageFullScreenProgress"
        anchors.centerIn: parent
        running: page.fetching
        visible: page.fetching
    }

    // The transparent bar: a 20 px gap, then the white back arrow.
    Item {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 76
        Item {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 56
            ToolButton {
                objectName: "imageFullScreenBack"
                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                icon.source: App.icon("arrow_left", "#FFFFFF")
                icon.color: "#FFFFFF"
                onClicked: MediaViews.closeFullscreenImage()
            }
        }
    }
}
