import QtQuick
import QtQuick.Controls
import Halvory

// A video on the program's one shared player, with sound: black page, the
// frames fitted inside, our own controls (play and pause, seek bar,
// position), a white back button, a ring while loading and an error box.
// Leaving the page stops the shared player; the next page reuses it.
Rectangle {
    id: page
    objectName: "videoFullScreen"
    property string fileUrl: ""
    readonly property MpvPlayer player: MediaViews.sharedPlayer
    readonly property bool loading: !!player && player.status === MpvPlayer.Loading
    readonly property bool failed: !player || player.status === MpvPlayer.Failed
    color: "#000000"
    focus: true

    BackLayer {
        rank: BackLayer.Rank.conversation
        active: true
        onBack: MediaViews.closeFullscreenVideo()
    }
    Component.onDestruction: if (player) player.stop()

    // Once the route has handed over its arguments and placed the page.
    Timer {
        interval: 0
        running: true
        onTriggered: page.start()
    }

    function start() {
        forceActiveFocus()
        if (!player)
            return
        MediaViews.openVideo(player, fileUrl.trim(), true)
        player.setAudioDevice("auto")
        player.setVolume(100)
    }

    function timeText(seconds) {
        const total = Math.max(0, Math.floor(seconds))
        const s = total % 60
        return Math.floor(total / 60) + ":" + (s < 10 ? "0" : "") + s
    }

    MpvVideoItem {
        id: video
        objectName: "videoFullScreenFrame"
        readonly property real ratio: page.player ? page.player.aspectRatio : 16 / 9
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height * ratio)
        height: width / ratio
        player: page.player
        visible: MediaViews.videoDrawable && !page.failed
    }

    MouseArea {
        anchors.fill: parent
        enabled: !page.failed && !page.loading
        onClicked: page.player.paused = !page.player.paused
    }

    // Controls along the bottom.
    Rectangle {
        objectName: "videoControls"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 56
        visible: !page.failed
        color: Qt.rgba(0, 0, 0, 0.5)
        Row {
            anchors { fill: parent; leftMargin: 8; rightMargin: 16 }
            spacing: 8
            ToolButton {
                objectName: "videoPlayPause"
                anchors.verticalCenter: parent.verticalCenter
                icon.source: App.icon(page.player && !page.player.paused ? "pause" : "play_arrow", "#FFFFFF")
                icon.color: "#FFFFFF"
                onClicked: page.player.paused = !page.player.paused
            }
            Slider {
                id: seekBar
                objectName: "videoSeekBar"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 48 - positionText.width - 2 * parent.spacing - 8
                from: 0
                to: page.player && page.player.duration > 0 ? page.player.duration : 1
                value: page.player && !pressed ? page.player.position : value
                onMoved: page.player.seek(value)
            }
            Text {
                id: positionText
                objectName: "videoPosition"
                anchors.verticalCenter: parent.verticalCenter
                color: "#FFFFFF"
                font.family: Theme.fontFamily
                font.pixelSize: 13
                textFormat: Text.PlainText
                text: page.player ? page.timeText(page.player.position) + " / " + page.timeText(page.player.duration) : ""
            }
        }
    }

    ToolButton {
        objectName: "videoBack"
        anchors { left: parent.left; top: parent.top; margins: 8 }
        icon.source: App.icon("arrow_left", "#FFFFFF")
        icon.color: "#FFFFFF"
        ToolTip.visible: hovered
        // English only.
        ToolTip.text: Texts.tr.media.back
        onClicked: MediaViews.closeFullscreenVideo()
    }

    BusyIndicator {
        objectName: "videoLoading"
        anchors.centerIn: parent
        width: 32
        height: 32
        running: page.loading
        visible: page.loading
    }

    Rectangle {
        objectName: "videoFullScreenError"
        anchors.centerIn: parent
        visible: page.failed
        width: errorText.implicitWidth + 32
        height: errorText.implicitHeight + 24
        radius: 8
        color: Theme.colors.surface
        Text {
            id: errorText
            anchors.centerIn: parent
            text: Texts.tr.media.videoFailed
            color: Theme.colors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }
}
