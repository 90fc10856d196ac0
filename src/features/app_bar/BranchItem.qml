import QtQuick
import Halvory

// A branch button of the desktop app bar: a 64 x 64 square, filled with the
// primary colour and the icon in onPrimary while selected, else transparent
// with the icon in the inactive colour.
Rectangle {
    id: item
    property bool selected: false
    property string iconName: ""
    signal tapped()
    implicitWidth: 64
    implicitHeight: 64
    radius: 12
    color: selected ? Theme.colors.primary : (area.containsMouse ? Qt.alpha(Theme.colors.primaryText, 0.05) : "transparent")

    Image {
        anchors.centerIn: parent
        sourceSize.width: 24
        sourceSize.height: 24
        source: App.icon(item.iconName, item.selected ? Theme.colors.onPrimary : Theme.colors.inactiveIcon)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: item.tapped()
    }
}
