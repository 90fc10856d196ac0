pragma ComponentBehavior: Bound
import QtQuick
import Halvory

// The reaction chips of a row with its time beside them: made only for the
// rows that have reactions, and told their row once made.
Row {
    id: line
    objectName: "messageReactionsLine"
    property MessageItem row: null

    MessageReactionsList {
        listModel: line.row ? line.row.listModel : null
        messageId: line.row ? line.row.messageId : -1
        myUserId: line.row ? line.row.myUserId : -1
        maxWidth: line.row ? line.row.contentWidth : 0
        onChipTapped: (name, mine) => {
            if (line.row)
                line.row.actions.toggleReaction(line.row.messageId, name, mine)
        }
    }
    MessageTimeColumn {
        isCall: line.row ? line.row.isCall : false
        text: line.row ? line.row.listModel.timeText(line.row.timestamp) : ""
        isMyMessage: line.row ? line.row.isMyMessage : false
        isRead: line.row ? line.row.isRead : true
        isSkeleton: line.row ? line.row.isSkeleton : false
        onJoinCall: {
            if (line.row)
                line.row.joinCall()
        }
        anchors.bottom: parent.bottom
    }
}
