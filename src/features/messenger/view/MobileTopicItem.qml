pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One topic in the narrow topics pane: the channel's colour bar, "# " and
// the name (whole in the tooltip), the last sender, the preview and the
// unread count, never grey. A tap opens the topic's conversation; a long
// press offers to read all its messages.
Item {
    id: row
    property string topicName
    property string senderName
    property string preview
    property int unreadCount
    property string chatColor
    property bool placeholder
    signal tapped()
    signal readAllRequested()
    implicitHeight: 76

    HoverHandler { id: hover }
    TapHandler {
        enabled: !row.placeholder
        onTapped: row.tapped()
        onLongPressed: readAllPopup.openBesideRow()
    }

    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.leftMargin: 38
        anchors.verticalCenter: parent.verticalCenter
        width: 3
        height: 47
        radius: 1.5
        color: row.chatColor.length > 0 ? row.chatColor : "transparent"
    }

    ColumnLayout {
        opacity: row.placeholder ? 0.4 : 1
        anchors.left: bar.right
        anchors.leftMargin: 10
        anchors.right: badge.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Label {
            id: topicTitle
            objectName: "mobileTopicTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: "# " + row.topicName
            elide: Text.ElideRight
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            ToolTip.visible: hover.hovered && topicTitle.truncated
            ToolTip.text: row.topicName
        }
        Label {
            objectName: "mobileTopicSender"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: row.senderName
            elide: Text.ElideRight
            color: Theme.colors.primary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        MessagePreview {
            objectName: "mobileTopicPreview"
            Layout.preferredWidth: width
            Layout.maximumWidth: row.width - 110
            wideLayout: false
            text: row.preview
        }
    }

    UnreadBadge {
        id: badge
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        count: row.unreadCount
    }

    // Beside the row: below it when there is room, else above it.
    Popup {
        id: readAllPopup
        objectName: "topicReadAllPopup"
        x: (row.width - width) / 2
        padding: 4
        width: 240
        function openBesideRow() {
            const bottom = row.mapToItem(null, 0, row.height).y
            const room = row.Window.window ? row.Window.window.height - bottom : 0
            readAllPopup.y = room > implicitHeight + 8 ? row.height : -implicitHeight
            readAllPopup.open()
        }
        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.InOutQuad }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InOutQuad }
        }
        contentItem: Button {
            objectName: "topicReadAllButton"
            flat: true
            text: Texts.tr.readAllMessages
            font.family: Theme.fontFamily
            onClicked: {
                readAllPopup.close()
                row.readAllRequested()
            }
        }
    }
}
