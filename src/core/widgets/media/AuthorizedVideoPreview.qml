import QtQuick
import Halvory

// A video's first frame, muted and paused on a player of its own (disposed
// with the preview), at the frame's aspect (16:9 while unknown), with a play
// button that opens the full-screen page once the video has loaded.
Item {
    id: preview
    objectName: "videoPreview"
    property string fileUrl: ""
    readonly property bool loading: ownPlayer.status === MpvPlayer.Loading || ownPlayer.status === MpvPlayer.Idle
    readonly property bool failed: ownPlayer.status === MpvPlayer.Failed
    readonly property real maxWidth: failed ? 320 : 360
    readonly property real boxWidth: parent ? Math.min(maxWidth, parent.width > 0 ? parent.width : maxWidth) : maxWidth

    implicitWidth: boxWidth
    implicitHeight: failed ? 56 : boxWidth / ownPlayer.aspectRatio

    MpvPlayer {
        id: ownPlayer
    }

    function open() {
        const link = fileUrl.trim()
        ownPlayer.setVolume(0)
        MediaViews.openVideo(ownPlayer, link, false)
    }
    onFileUrlChanged: open()
    Component.onCompleted: open()

    Rectangle {
        anchors.fill: parent
        visible: !preview.failed
        radius: 8
        color: "#000000"
        clip: true

        MpvVideoItem {
            objectName: "videoPreviewFrame"
            anchors.fill: parent
            player: ownPlayer
            visible: MediaViews.videoDrawable
        }

        Rectangle {
            anchors.centerIn: parent
            width: 56
            height: 56
            radius: 28
            color: Qt.rgba(0, 0, 0, 0.35)
            Image {
                anchors.centerIn: parent
                sourceSize.width: 32
                sourceSize.height: 32
                source: App.icon("play_arrow", "#FFFFFF")
            }
        }

        MouseArea {
            objectName: "videoPreviewTap"
            anchors.fill: parent
            cursorShape: preview.loading ? Qt.ArrowCursor : Qt.PointingHandCursor
            onClicked: {
                if (!preview.loading)
                    App.router.pushNamed("/video-full-screen", {}, { fileUrl: preview.fileUrl })
            }
        }
    }

    Rectangle {
        objectName: "videoPreviewError"
        anchors.fill: parent
        visible: preview.failed
        radius: 8
        color: "#E0E0E0"
        Row {
            anchors.centerIn: parent
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                sourceSize.width: 24
                sourceSize.height: 24
                source: App.icon("error", "#E53935")
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                // English only.
                text: Texts.tr.media.videoFailed
                color: "#E53935"
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
    }
}
