pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Halvory

// Stand-in for the shared message list on the activity pages: the rows,
// oldest first with the newest at the bottom, asking for an older page at
// the top. Swapped for the shared message list when that lands; it takes the
// same model and load-more action.
ListView {
    id: list
    objectName: "activityMessages"
    required property ActivityListCubit holder
    model: holder.messageList
    clip: true
    spacing: 4
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    property bool placed: false
    onCountChanged: if (!placed && count > 0) { positionViewAtEnd(); placed = true }
    onAtYBeginningChanged: if (atYBeginning && placed && count > 0) holder.loadMore()

    footer: Item { width: 1; height: 8 }
    header: Item {
        width: list.width
        height: list.holder.isLoadingMore ? 40 : 8
        BusyIndicator {
            anchors.centerIn: parent
            visible: list.holder.isLoadingMore
            height: 32
            width: 32
        }
    }

    delegate: Item {
        id: row
        required property double messageId
        required property string senderName
        required property string text
        required property string place
        required property bool isMe
        required property bool isStarred
        objectName: "activityMessage_" + messageId
        width: list.width
        height: bubble.height + 8

        Rectangle {
            id: bubble
            x: row.isMe ? row.width - width - 16 : 16
            y: 4
            width: Math.min(row.width - 32, Math.max(column.implicitWidth, 120) + 24)
            height: column.implicitHeight + 16
            radius: 12
            color: row.isMe ? Theme.colors.primaryContainer : Theme.colors.cardBackground
            Column {
                id: column
                x: 12
                y: 8
                width: bubble.width - 24
                spacing: 2
                Label {
                    text: row.senderName + (row.isStarred ? "  ★" : "")
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Theme.colors.primary
                }
                Label {
                    visible: row.place !== ""
                    text: row.place
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.colors.secondaryText
                }
                Label {
                    width: Math.min(implicitWidth, list.width - 56)
                    text: row.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.colors.primaryText
                }
            }
        }
    }
}
