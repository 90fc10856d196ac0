pragma ComponentBehavior: Bound
import QtQuick
import Halvory

// One upload of the message being written: its preview (an image upload
// from memory or from its file), else an image icon or its extension and
// size; while it runs a veil with the progress ring and percentage, and a
// stop button; once finished a remove button, and an image opens the viewer.
Item {
    id: tile
    objectName: "attachmentTile"
    required property string localId
    required property string fileName
    required property string extension
    required property double size
    required property bool isImage
    required property bool isUploading
    required property double bytesSent
    required property double total
    required property string previewSource
    required property string url
    // The server of the conversation the attachment belongs to.
    property string organizationBaseUrl: ""
    signal remove()
    signal cancel()

    ComposerController { id: rules }
    // Fixed once per upload, so a tile keeps its own preview while others change.
    readonly property real progress: rules.progress(bytesSent, total)

    width: 96
    height: 92

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 12
        color: Theme.colors.surfaceContainerHighest
        border.width: 1
        border.color: Theme.colors.divider
    }

    Image {
        id: preview
        objectName: "attachmentPreview"
        anchors.fill: parent
        anchors.margins: 1
        visible: false
        source: tile.isImage ? tile.previewSource : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: 192
    }
    RoundedImage {
        anchors.fill: preview
        source: preview
        radius: 11
        visible: preview.status === Image.Ready
    }

    Column {
        visible: preview.status !== Image.Ready
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: tile.isImage ? 32 : 22
        spacing: 2
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: tile.isImage
            source: App.icon("image", Theme.colors.onSurface)
            sourceSize.width: 28
            sourceSize.height: 28
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !tile.isImage
            textFormat: Text.PlainText
            text: tile.extension.toUpperCase()
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.5
            color: Theme.colors.onSurface
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !tile.isImage
            textFormat: Text.PlainText
            text: rules.fileSize(tile.size)
            font.family: Theme.fontFamily
            font.pixelSize: 10
            color: Theme.colors.secondaryText
        }
    }
    Text {
        visible: !tile.isImage
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        textFormat: Text.PlainText
        text: tile.fileName
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WrapAnywhere
        maximumLineCount: 2
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 10
        color: Theme.colors.primaryText
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: tile.isImage ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (tile.isImage && !tile.isUploading && tile.url !== "")
                App.router.pushNamed("/image-full-screen", {}, { imageUrl: tile.organizationBaseUrl + tile.url })
        }
    }

    Rectangle {
        objectName: "attachmentProgressLayer"
        anchors.fill: parent
        visible: tile.isUploading
        radius: 12
        color: Qt.alpha(Theme.colors.surface, 0.65)
        ProgressRing {
            id: ring
            objectName: "attachmentProgressRing"
            anchors.centerIn: parent
            width: 28
            height: 28
            lineWidth: 3
            value: tile.progress
        }
        Text {
            objectName: "attachmentPercentage"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: ring.bottom
            anchors.topMargin: 8
            visible: tile.progress >= 0
            textFormat: Text.PlainText
            text: Math.round(Math.max(0, Math.min(100, tile.progress * 100))) + "%"
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: Theme.colors.primaryText
        }
    }

    // A soft shadow under the corner button.
    Rectangle {
        x: cornerButton.x
        y: cornerButton.y + 2
        width: cornerButton.width
        height: cornerButton.height
        radius: 10
        color: Qt.alpha("#000000", 0.06)
    }
    Rectangle {
        id: cornerButton
        objectName: tile.isUploading ? "attachmentStop" : "attachmentRemove"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        width: 22
        height: 22
        radius: 10
        color: Theme.colors.surface
        Image {
            anchors.centerIn: parent
            source: tile.isUploading ? App.icon("stop", Theme.colors.error) : App.icon("close", Theme.colors.secondaryText)
            sourceSize.width: 14
            sourceSize.height: 14
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: tile.isUploading ? tile.cancel() : tile.remove()
        }
    }
}
