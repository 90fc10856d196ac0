import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// A pill with a lightning icon and a bold small label.
Rectangle {
    id: badge
    objectName: "latestBadge"
    property alias text: label.text
    readonly property color fill: Theme.colors.primaryContainer ? Theme.colors.primaryContainer : Theme.colors.primary
    implicitWidth: content.implicitWidth + 16
    implicitHeight: 22
    radius: height / 2
    color: badge.fill
    RowLayout {
        id: content
        anchors.centerIn: parent
        spacing: 2
        Image {
            sourceSize.width: 14; sourceSize.height: 14
            source: App.icon("bolt", Theme.colors.onPrimaryContainer)
        }
        Label {
            id: label
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Bold
            color: Theme.colors.onPrimaryContainer
        }
    }
}
