import QtQuick
import QtQuick.Controls
import Halvory

// The time of a message and, for others' unread messages, the unread dot.
Row {
    id: time
    property string text: ""
    property bool isMyMessage: false
    property bool isRead: true
    property bool isSkeleton: false
    spacing: 0
    Item { width: 12; height: 1 }
    Label {
        visible: !time.isSkeleton
        textFormat: Text.PlainText
        text: time.text
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.colors.timestamp
        anchors.verticalCenter: parent.verticalCenter
    }
    Rectangle {
        visible: time.isSkeleton
        width: 30; height: 10; radius: 4
        color: Theme.colors.divider
        anchors.verticalCenter: parent.verticalCenter
    }
    Item { width: 4; height: 1; visible: unreadDot.visible }
    Rectangle {
        id: unreadDot
        objectName: "unreadDot"
        visible: !time.isMyMessage && !time.isRead && !time.isSkeleton
        width: 8; height: 8; radius: 4
        color: Theme.colors.primary
        anchors.verticalCenter: parent.verticalCenter
    }
}
