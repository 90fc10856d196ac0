import QtQuick
import QtQuick.Controls
import Halvory

// A count badge: white text of size 12 on red.
Rectangle {
    property alias text: label.text
    implicitHeight: 18
    implicitWidth: Math.max(implicitHeight, label.implicitWidth + 8)
    radius: height / 2
    color: Theme.colors.badgeBackground
    Label {
        id: label
        anchors.centerIn: parent
        color: Theme.colors.badgeText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.badgeTextSize
    }
}
