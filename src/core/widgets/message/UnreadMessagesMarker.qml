import QtQuick
import QtQuick.Controls
import Halvory

// The line above the first unread message: a pill with the number of
// unread loaded messages between two thin lines.
Item {
    id: marker
    objectName: "unreadMessagesMarker"
    property int unreadCount: 0
    implicitHeight: pill.implicitHeight + 16
    Accessible.role: Accessible.StaticText
    Accessible.name: Texts.tr.unreadMarker.semanticLabel

    Rectangle {
        anchors { left: parent.left; leftMargin: 12; right: pill.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
        height: 1
        color: Theme.colors.divider
    }
    Rectangle {
        id: pill
        objectName: "unread-messages-marker"
        anchors.centerIn: parent
        implicitWidth: row.implicitWidth + 24
        implicitHeight: row.implicitHeight + 10
        width: implicitWidth
        height: implicitHeight
        radius: height / 2
        color: Theme.dark ? Theme.colors.surfaceContainerHighest : Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.divider
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                sourceSize.width: 18
                sourceSize.height: 18
                source: App.icon("mail", Theme.colors.primary)
            }
            Label {
                objectName: "unreadMarkerText"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: marker.unreadCount > 0
                      ? Texts.arg(Texts.tr.unreadMarker.titleWithCount, { count: marker.unreadCount })
                      : Texts.tr.unreadMarker.title
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Theme.colors.primaryText
            }
        }
    }
    Rectangle {
        anchors { left: pill.right; leftMargin: 12; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        height: 1
        color: Theme.colors.divider
    }
}
