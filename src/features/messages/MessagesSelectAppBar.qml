import QtQuick
import QtQuick.Controls
import Halvory

// Replaces a conversation's header while messages are being selected.
Item {
    id: bar
    objectName: "messagesSelectAppBar"
    property int count: 0
    property bool narrow: false
    signal cancelRequested()
    implicitHeight: 64

    // On the surface colour, no tint; square top corners on the narrow layout.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.surface
        Rectangle {
            visible: bar.narrow
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    Label {
        objectName: "selectedCountTitle"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: cancel.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: Texts.arg(Texts.tr.selectedCount, { count: bar.count })
        elide: Text.ElideRight
        color: Theme.colors.onSurface
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.Medium
    }

    Button {
        id: cancel
        objectName: "selectCancelButton"
        anchors.right: parent.right
        anchors.rightMargin: bar.narrow ? 8 : 20
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        font.family: Theme.fontFamily
        contentItem: Row {
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                sourceSize.width: 20
                sourceSize.height: 20
                source: App.icon("close", Theme.colors.primary)
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.tr.general.cancel
                color: Theme.colors.primary
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
            }
        }
        onClicked: bar.cancelRequested()
    }
}
