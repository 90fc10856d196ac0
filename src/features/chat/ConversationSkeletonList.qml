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

    // Laid out from the bottom like the list itself, and only the rows that
    // reach into view are made: the rest would lie above the clipped top.
    ListView {
        objectName: "skeletonRows"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 12
        spacing: 12
        verticalLayoutDirection: ListView.BottomToTop
        interactive: false
        cacheBuffer: 0
        currentIndex: -1
        model: skeleton.rowCount
        delegate: MessageItem {
            // Row 0 is the newest, drawn at the bottom.
            required property int index
            readonly property int rowIndex: index
            objectName: "skeletonRow_" + rowIndex
            width: ListView.view ? ListView.view.width : 0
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
