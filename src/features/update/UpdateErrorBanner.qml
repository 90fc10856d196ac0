import QtQuick
import QtQuick.Controls
import Halvory

// A full-width box with an error text, on a faint error background.
Rectangle {
    id: banner
    objectName: "updateErrorBanner"
    property alias text: label.text
    implicitHeight: label.implicitHeight + 24
    radius: 8
    color: Qt.rgba(Theme.colors.error.r, Theme.colors.error.g, Theme.colors.error.b, 0.08)
    border.color: Qt.rgba(Theme.colors.error.r, Theme.colors.error.g, Theme.colors.error.b, 0.4)
    border.width: 1
    Label {
        id: label
        anchors.fill: parent
        anchors.margins: 12
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        color: Theme.colors.error
    }
}
