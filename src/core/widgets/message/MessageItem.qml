pragma ComponentBehavior: Bound
import QtQuick
import Halvory

// One message as a row: the avatar or the selection circle, the bubble with
// the body or the call card, the time with the unread dot, the reactions.
// A right click asks for the menu; in selection mode a click (or a touch
// that moved at most 6 px) toggles the row; a double click replies.
Item {
    id: row
    objectName: "messageItem"
    required property MessageListModel listModel
    required property MessageRowActions actions
    required property double messageId
    property string senderFullName: ""
    property string avatarUrl: ""
    property double timestamp: 0
    property string subject: ""
    property bool isRead: true
    property bool isStarred: false
    property bool isCall: false
    property string callName: ""
    property int reactionCount: 0
    property int messageOrder: MessageListModel.LastSingle
    property bool isNewDay: false
    property bool isMyMessage: false
    property bool isSelected: false
    // "" once the server has it; "sending" or "failed" for an own message.
    property string delivery: ""
    property bool isSelectMode: false
    property bool isSkeleton: false
    property bool showTopic: false
    property double myUserId: -1
    property real windowWidth: width
    signal menuRequested(point scenePosition, bool isStarred, bool isMyMessage, string selectedText)

    readonly property real widthFraction: {
        const size = App.screenSize(windowWidth)
        return size === 0 ? 0.8 : (size === 1 ? 0.7 : 0.6)
    }
    readonly property real contentWidth: width * widthFraction
    readonly property bool runEnd: messageOrder === MessageListModel.Last || messageOrder === MessageListModel.Single
                                   || messageOrder === MessageListModel.LastSingle
    readonly property bool showAvatar: !isMyMessage && (isSkeleton || (!isSelectMode && (isNewDay || runEnd)))
    readonly property bool showSenderName: messageOrder === MessageListModel.First || messageOrder === MessageListModel.Single
                                           || messageOrder === MessageListModel.LastSingle
    readonly property string selectedText: body.selectedText
    readonly property color bubbleColor: isCall ? Theme.colors.callBubble
                                                : (isMyMessage ? Theme.colors.outgoingBubble : Theme.colors.incomingBubble)
    property point touchDown: Qt.point(-1, -1)
    property bool touchMoved: false

    implicitHeight: line.implicitHeight

    function reply() {
        row.actions.reply(row.messageId, row.selectedText)
    }
    function joinCall() {
        row.actions.joinCall(row.messageId, App.screenSize(row.windowWidth) > 2)
    }

    Row {
        id: line
        spacing: 12
        // Placed by x, not by swapping anchors: a swap leaves both applied for
        // a moment, and the width they set stays, pinning the bubble left.
        x: row.isMyMessage && !row.isSelectMode ? row.width - width : 0
        layoutDirection: Qt.LeftToRight

        Item {
            id: slot
            objectName: "rowSlot"
            width: 30
            height: bubble.height
            visible: !row.isMyMessage || row.isSelectMode
            UserAvatar {
                objectName: "rowAvatar"
                visible: row.showAvatar
                anchors.bottom: parent.bottom
                size: 30
                imageUrl: row.isSkeleton ? "" : row.avatarUrl
            }
            SelectionIndicator {
                visible: !row.showAvatar && row.isSelectMode
                anchors.verticalCenter: parent.verticalCenter
                isSelected: row.isSelected
            }
        }

        // In selection mode an own bubble keeps to the right edge.
        Item {
            visible: row.isMyMessage && row.isSelectMode
            width: Math.max(0, row.width - 30 - 24 - bubble.width)
            height: 1
        }

        Rectangle {
            id: bubble
            objectName: "bubble"
            color: row.bubbleColor
            radius: 8
            width: content.implicitWidth + 24
            height: Math.max(row.showAvatar ? 40 : 0, content.implicitHeight + 24)

            // Square corner: the sender's side of the run's end.
            Rectangle {
                id: squareCorner
                objectName: "squareCorner"
                visible: row.isMyMessage || row.showAvatar
                width: 8
                height: 8
                color: bubble.color
                anchors.bottom: parent.bottom
                x: row.isMyMessage ? parent.width - width : 0
            }
            // The bubble's shape drawn opaque into one layer, then faded as
            // a whole: the square corner would otherwise double the colour
            // where it overlaps the rounded one.
            Item {
                objectName: "selectionOverlay"
                anchors.fill: parent
                visible: row.isSelectMode && row.isSelected
                layer.enabled: visible
                opacity: Theme.colors.selectionHighlight.a
                readonly property color opaque: Qt.rgba(Theme.colors.selectionHighlight.r, Theme.colors.selectionHighlight.g,
                                                        Theme.colors.selectionHighlight.b, 1)
                Rectangle { anchors.fill: parent; radius: bubble.radius; color: parent.opaque }
                Rectangle {
                    visible: squareCorner.visible
                    x: squareCorner.x
                    y: squareCorner.y
                    width: squareCorner.width
                    height: squareCorner.height
                    color: parent.opaque
                }
            }

            Column {
                id: content
                x: 12
                y: 12
                spacing: 4
                readonly property bool hasReactions: row.reactionCount > 0

                Row {
                    spacing: 0
                    // Calls are few: their card is made only for them (from
                    // its file: Qt 6.4's Loader refuses a bound inline one).
                    Loader {
                        id: callSlot
                        active: row.isCall
                        visible: row.isCall
                        source: "MessageCallBody.qml"
                        Binding {
                            target: callSlot.item
                            when: callSlot.item !== null
                            property: "callName"
                            value: row.callName
                        }
                    }
                    MessageBody {
                        id: body
                        visible: !row.isCall
                        listModel: row.listModel
                        messageId: row.messageId
                        senderFullName: row.senderFullName
                        subject: row.subject
                        showSenderName: row.showSenderName
                        showTopic: row.showTopic
                        isSkeleton: row.isSkeleton
                        maxWidth: row.contentWidth
                        onLinkActivated: link => row.actions.openLink(link)
                        onTopicTapped: row.actions.openTopic(row.messageId)
                    }
                    MessageTimeColumn {
                        visible: !content.hasReactions
                        isCall: row.isCall
                        text: row.listModel.timeText(row.timestamp)
                        isMyMessage: row.isMyMessage
                        isRead: row.isRead
                        isSkeleton: row.isSkeleton
                        onJoinCall: row.joinCall()
                        anchors.bottom: row.isCall ? undefined : parent.bottom
                    }
                }
                // An own message on its way, or known not to have arrived.
                Row {
                    objectName: "messageDelivery"
                    visible: row.delivery !== ""
                    spacing: 8
                    Text {
                        objectName: "messageDeliveryText"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: row.delivery === "failed" ? Texts.tr.messageList.notSent : Texts.tr.messageList.sending
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: row.delivery === "failed" ? Theme.colors.error : Theme.colors.tertiaryText
                    }
                    Text {
                        objectName: "sendAgainButton"
                        visible: row.delivery === "failed"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: Texts.tr.messageList.sendAgain
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Theme.colors.primary
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: row.actions.sendAgain(row.messageId)
                        }
                    }
                }
                // Few rows have reactions: the chips and the time beside
                // them are made only for those.
                Loader {
                    id: reactionsSlot
                    active: content.hasReactions
                    visible: content.hasReactions
                    source: "MessageReactionsLine.qml"
                    Binding {
                        target: reactionsSlot.item
                        when: reactionsSlot.item !== null
                        property: "row"
                        value: row
                    }
                }
            }
        }
    }

    // Pointer rules; in selection mode over the whole row.
    MouseArea {
        id: pointer
        anchors.fill: row.isSelectMode ? row : line
        z: row.isSelectMode ? 1 : -1
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: row.isSelectMode ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressed: mouse => {
            const touch = mouse.source !== Qt.MouseEventNotSynthesized
            if (mouse.button === Qt.RightButton) {
                // A message the server has not listed has nothing to act on yet.
                if (!row.isSelectMode && !row.isSkeleton && row.delivery === "")
                    row.menuRequested(mapToItem(null, mouse.x, mouse.y), row.isStarred, row.isMyMessage, row.selectedText)
                return
            }
            if (!row.isSelectMode) {
                mouse.accepted = false
                return
            }
            if (touch) {
                row.touchDown = Qt.point(mouse.x, mouse.y)
                row.touchMoved = false
            } else {
                row.actions.toggleSelection(row.messageId)
            }
        }
        onPositionChanged: mouse => {
            if (row.isSelectMode && row.touchDown.x >= 0
                    && Math.hypot(mouse.x - row.touchDown.x, mouse.y - row.touchDown.y) > 6)
                row.touchMoved = true
        }
        onReleased: mouse => {
            if (row.isSelectMode && row.touchDown.x >= 0 && !row.touchMoved)
                row.actions.toggleSelection(row.messageId)
            row.touchDown = Qt.point(-1, -1)
            row.touchMoved = false
        }
        onCanceled: {
            row.touchDown = Qt.point(-1, -1)
            row.touchMoved = false
        }
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onDoubleTapped: {
            if (!row.isSelectMode && row.delivery === "")
                row.reply()
        }
    }
}
