import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One chat of the list: the title's initial, title and time (a channel's
// arrow instead), then the plain preview of the newest message and the
// unread count. (Avatars need the organization's authorized image loading;
// the row gets them later.)
Item {
    id: row
    required property int index
    required property double chatId
    required property string title
    required property string preview
    required property string time
    required property int unreadCount
    required property string avatarUrl
    required property bool isChannel
    required property bool isPinned
    required property bool isMuted
    required property bool isExpanded
    required property bool isPinning
    // The arrow of a channel row: fold or unfold its topics.
    signal toggleExpanded()
    implicitHeight: 64

    Rectangle {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 20
        color: Theme.colors.inputFill
        Label {
            anchors.centerIn: parent
            text: row.title.length > 0 ? row.title.charAt(0).toUpperCase() : ""
            color: Theme.colors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 16
        }
    }

    ColumnLayout {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "chatTitle"
                Layout.fillWidth: true
                text: row.title
                elide: Text.ElideRight
                color: Theme.colors.primaryText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            BusyIndicator {
                visible: row.isPinning
                running: row.isPinning
                implicitWidth: 16
                implicitHeight: 16
            }
            // Our own icons: the platform may have no emoji font.
            Image {
                objectName: "chatMuted"
                visible: row.isMuted
                sourceSize.width: 14
                sourceSize.height: 14
                source: App.icon("visibility_off", Theme.colors.secondaryText)
            }
            Image {
                objectName: "chatPinned"
                visible: row.isPinned
                sourceSize.width: 14
                sourceSize.height: 14
                source: App.icon("pinned", Theme.colors.secondaryText)
            }
            Label {
                visible: !row.isChannel
                text: row.time
                color: Theme.colors.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            ToolButton {
                objectName: "chatExpand"
                visible: row.isChannel
                implicitWidth: 24
                implicitHeight: 24
                text: "⌄"
                rotation: row.isExpanded ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: 200 } }
                onClicked: row.toggleExpanded()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: row.preview
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.colors.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            ThemedBadge {
                visible: row.unreadCount > 0
                opacity: row.isMuted ? 0.5 : 1
                text: row.unreadCount > 999 ? "999+" : String(row.unreadCount)
            }
        }
    }
}
