pragma ComponentBehavior: Bound
import QtQuick
import Halvory

// One attachment kept from the message being edited: an image through the
// authorized image view, anything else as its extension and name, and a
// delete button.
Item {
    id: tile
    objectName: "editingAttachmentTile"
    required property string name
    required property string extension
    required property string url
    // The server of the conversation the attachment belongs to.
    property string organizationBaseUrl: ""
    required property bool isImage
    signal deleteRequested()

    width: 84
    height: 96

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.surfaceContainerHighest
        border.width: 1
        border.color: Theme.colors.divider
    }

    Item {
        id: picture
        anchors.fill: parent
        anchors.margins: 1
        visible: tile.isImage
        layer.enabled: tile.isImage
        layer.effect: RoundedImage { radius: 11 }
        AuthorizedImage {
            anchors.fill: parent
            imageUrl: tile.isImage && tile.organizationBaseUrl !== "" ? tile.organizationBaseUrl + tile.url : ""
            thumbnailUrl: imageUrl
            fit: Image.PreserveAspectCrop
        }
    }

    Text {
        visible: !tile.isImage
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        textFormat: Text.PlainText
        text: tile.extension.toUpperCase()
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.ExtraBold
        font.letterSpacing: 0.5
        color: Theme.colors.onSurface
    }
    Text {
        visible: !tile.isImage
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        textFormat: Text.PlainText
        text: tile.name
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WrapAnywhere
        maximumLineCount: 2
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 10
        color: Theme.colors.primaryText
    }

    Rectangle {
        objectName: "editingAttachmentDelete"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        width: 22
        height: 22
        radius: 10
        color: Theme.colors.surface
        Image {
            anchors.centerIn: parent
            source: App.icon("delete_icon", Theme.colors.error)
            sourceSize.width: 14
            sourceSize.height: 14
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: tile.deleteRequested()
        }
    }
}
