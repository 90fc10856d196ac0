import QtQuick
import Halvory

// A placeholder message row while a list's first page loads: the shared
// message row in its skeleton form; every fifth row, the first included, is
// drawn as an own message.
MessageItem {
    id: row
    required property int index
    objectName: isMyMessage ? "activitySkeletonOwn" : "activitySkeleton"
    width: ListView.view ? ListView.view.width : 0
    messageId: -1 - index
    isSkeleton: true
    isMyMessage: index % 5 === 0
    senderFullName: "User name"

    SequentialAnimation on opacity {
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.5; duration: 700 }
        NumberAnimation { from: 0.5; to: 1; duration: 700 }
    }
}
