pragma ComponentBehavior: Bound

import QtQuick
import Halvory

// Placeholder rows while a conversation's first page loads, newest at the
// bottom like the list they stand for.
Item {
    id: skeleton
    objectName: "conversationSkeletonList"
    // Channel rows: single order, own side on every fifth row; direct rows:
    // middle order, own side on even rows.
    property bool channelStyle: false
    readonly property int rowCount: 20
    clip: true

    // The rows read nothing from these: a skeleton row hides its content.
    readonly property MessageListModel noMessages: MessageListModel {}
    readonly property MessageRowActions noActions: MessageRowActions {}

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 12
        spacing: 12
        Repeater {
            model: skeleton.rowCount
            MessageItem {
                required property int index
                // Row 0 is the newest, drawn at the bottom.
                readonly property int rowIndex: skeleton.rowCount - 1 - index
                objectName: "skeletonRow_" + rowIndex
                width: parent ? parent.width : 0
                listModel: skeleton.noMessages
                actions: skeleton.noActions
                messageId: -1 - rowIndex
                isSkeleton: true
                messageOrder: skeleton.channelStyle ? MessageListModel.Single : MessageListModel.Middle
                isMyMessage: skeleton.channelStyle ? rowIndex % 5 === 0 : rowIndex % 2 === 0
                windowWidth: skeleton.Window.window ? skeleton.Window.window.width : skeleton.width
            }
        }
    }
}
