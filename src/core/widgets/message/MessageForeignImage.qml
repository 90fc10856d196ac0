pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// A picture of another host than the organization's: a tile naming that
// host, fetched (without credentials, as any foreign picture) only once the
// tile is tapped. Fetching it by itself would tell the host when the
// message was read.
Item {
    id: view
    objectName: "foreignImage"
    property string imageUrl: ""
    property string thumbnailUrl: ""
    property string host: ""
    property real imageWidth: -1
    property real imageHeight: -1
    property bool revealed: false

    implicitWidth: view.revealed && picture.item ? (picture.item as Item).implicitWidth : tile.implicitWidth
    implicitHeight: view.revealed && picture.item ? (picture.item as Item).implicitHeight : tile.implicitHeight
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        id: tile
        objectName: "foreignImageTile"
        visible: !view.revealed
        implicitWidth: Math.min(lines.implicitWidth + 56, 360)
        implicitHeight: Math.max(lines.implicitHeight, 24) + 20
        width: implicitWidth
        height: implicitHeight
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.divider
        Image {
            id: glyph
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            sourceSize.width: 24
            sourceSize.height: 24
            source: App.icon("image", Theme.colors.primary)
        }
        Column {
            id: lines
            x: glyph.x + glyph.width + 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            // A long host is cut in its middle; the tile never passes 360.
            readonly property real widest: 360 - 56
            Label {
                objectName: "foreignImageHost"
                width: Math.min(implicitWidth, lines.widest)
                textFormat: Text.PlainText
                text: Texts.arg(Texts.tr.messageList.foreignPicture, { host: view.host })
                elide: Text.ElideMiddle
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.primaryText
            }
            Label {
                width: Math.min(implicitWidth, lines.widest)
                textFormat: Text.PlainText
                text: Texts.tr.messageList.showPicture
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.colors.primary
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                view.revealed = true
                picture.setSource("../media/AuthorizedImage.qml",
                                  { imageUrl: view.imageUrl, thumbnailUrl: view.thumbnailUrl })
            }
        }
    }

    // Made only once asked for (from its file: Qt 6.4's Loader refuses a
    // bound inline component).
    Loader {
        id: picture
        Binding {
            target: picture.item
            when: picture.item !== null
            property: "imageWidth"
            value: view.imageWidth
        }
        Binding {
            target: picture.item
            when: picture.item !== null
            property: "imageHeight"
            value: view.imageHeight
        }
    }
}
