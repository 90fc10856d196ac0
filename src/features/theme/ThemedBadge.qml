import QtQuick
import QtQuick.Controls

// A count badge: white text of size 12 on red.
Rectangle {
    property alias text: label.text
    implicitHeight: 18
    implicitWidth: Math.max(implicitHeight, label.implicitWidth + 8)
    radius: height / 2
    color: theme.colors.badgeBackground
    Label {
        id: label
        anchors.centerIn: parent
        color: theme.colors.badgeText
        font.family: theme.fontFamily
        font.pixelSize: theme.badgeTextSize
    }
}
