import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One topic under an unfolded channel row: the channel's colour bar, "# "
// and the name, the last sender and the preview, and the unread count.
Item {
    id: row
    property string topicName
    property string senderName
    property string preview
    property int unreadCount
    property string chatColor
    property bool greyBadge
    property bool topicMuted
    property bool placeholder
    implicitHeight: 76
    opacity: placeholder ? 0.5 : 1

    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.leftMargin: 38
        anchors.verticalCenter: parent.verticalCenter
        width: 3
        height: 47
        radius: 1.5
        color: row.chatColor.length > 0 ? row.chatColor : "#ff8438"
    }

    ColumnLayout {
        anchors.left: bar.right
        anchors.leftMargin: 10
        anchors.right: badge.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Label {
                id: topicTitle
                objectName: "topicTitle"
                Layout.fillWidth: true
                text: "# " + row.topicName
                elide: Text.ElideRight
                color: Theme.colors.primaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                ToolTip.visible: hover.hovered && topicTitle.truncated
                ToolTip.text: row.topicName
                HoverHandler { id: hover }
            }
            // Our own icon: the platform may have no emoji font.
            Image {
                objectName: "topicMutedMark"
                visible: row.topicMuted
                sourceSize.width: 14
                sourceSize.height: 14
                source: App.icon("visibility_off", Theme.colors.secondaryText)
            }
        }
        Label {
            Layout.fillWidth: true
            text: row.senderName
            elide: Text.ElideRight
            color: Theme.colors.primary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        Label {
            objectName: "topicPreview"
            Layout.fillWidth: true
            text: row.preview
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.colors.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }

    ThemedBadge {
        id: badge
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        visible: row.unreadCount > 0
        opacity: row.greyBadge ? 0.5 : 1
        text: row.unreadCount > 999 ? "999+" : String(row.unreadCount)
    }
}
