import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The maker's public organization as a tappable tile: the raster logo with
// rounded corners and its name. Tappable whatever the form holds.
Rectangle {
    id: tile
    signal tapped()
    objectName: "publicServerTile"
    implicitHeight: 56
    radius: 8
    color: area.containsMouse ? Qt.alpha(Theme.colors.primaryText, 0.06) : "transparent"
    border.width: 1
    border.color: Theme.colors.divider

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 12
        Rectangle {
            implicitWidth: 36
            implicitHeight: 36
            radius: 8
            clip: true
            color: "transparent"
            Image {
                anchors.fill: parent
                source: "qrc:/Halvory/assets/images/corvane_logo.png"
                sourceSize.width: 72
                sourceSize.height: 72
                fillMode: Image.PreserveAspectCrop
            }
        }
        Label {
            Layout.fillWidth: true
            text: Texts.tr.organizations.addDialog.publicServerName
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tapped()
    }
}
