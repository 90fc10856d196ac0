import QtQuick
import QtQuick.Controls
import Halvory

// The page of the "/my-activity" branch: the my-activity entries under a
// title bar whose menu button opens the shell's drawer. The counts come
// from the messenger's holder; the page loads nothing.
Page {
    id: page
    objectName: "myActivityPage"
    background: Rectangle { color: Theme.colors.scaffoldBackground }

    MessengerScreen {
        id: reader
        holder: App.messengerCubit
    }

    header: ToolBar {
        implicitHeight: 56
        background: Item {}
        ToolButton {
            objectName: "myActivityDrawerButton"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            icon.source: App.icon("menu", Theme.colors.primary)
            icon.color: "transparent"
            icon.width: 32
            icon.height: 32
            onClicked: App.shell.openDrawer()
        }
        Label {
            objectName: "myActivityTitle"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 120)
            elide: Text.ElideRight
            text: Texts.tr.myActivity
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Medium
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: items.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        MyActivityItems {
            id: items
            x: 12
            y: 20
            width: parent.width - 24
            screen: reader
            pageForm: true
        }
    }
}
