import QtQuick
import QtQuick.Controls
import Halvory

// The app bar of an information page: back and the page's title.
ToolBar {
    id: bar
    required property string title
    implicitHeight: 56
    background: Rectangle { color: Theme.colors.surface }
    ToolButton {
        objectName: "infoPageBack"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        icon.source: App.icon("arrow_left", Theme.colors.onBackground)
        icon.color: "transparent"
        onClicked: App.router.pop()
    }
    Label {
        objectName: "infoPageTitle"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: bar.title
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.Medium
        color: Theme.colors.onSurface
    }
}
