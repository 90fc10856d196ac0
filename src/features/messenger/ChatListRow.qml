import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One chat of the list: the title's initial, title and time, then the plain
// preview of the newest message and the unread count. (Avatars need the
// organization's authorized image loading; the row gets them later.)
Item {
    id: row
    required property int index
    required property double chatId
    required property string title
    required property string preview
    required property string time
    required property int unreadCount
    required property string avatarUrl
    objectName: "chatRow_" + index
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
            Label {
                text: row.time
                color: Theme.colors.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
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
                text: String(row.unreadCount)
            }
        }
    }
}
