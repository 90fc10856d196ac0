pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Halvory

// The list area: the chat list, or in pin-order editing the selected
// folder's pinned chats, reordered by their handles. A drop hands the new
// order to the edit model, which a save sends.
Item {
    id: section
    required property MessengerScreen screen
    required property ChatListModel chats
    required property PinnedEditModel pinnedEdit
    property bool wideLayout: true
    property real bottomInset: 80
    property real topInset: 0
    signal chatTapped(double chatId)
    signal topicTapped(double chatId, string topicName)
    signal chatMenuRequested(Item anchor, real x, real y, double chatId)
    signal topicMenuRequested(Item anchor, real x, real y, double chatId, string topicName)
    // The user scrolled: towards the end (down) or the start.
    signal userScrolled(bool towardsEnd)
    readonly property int count: chatList.count
    readonly property bool hovered: pointer.hovered
    HoverHandler { id: pointer }

    ListView {
        id: chatList
        objectName: "chatList"
        anchors.fill: parent
        visible: !section.screen.isPinnedOrderEditing
        // Under the narrow topics pane the rows take nothing: the rows'
        // tap handlers would otherwise see a press the pane's rows took.
        enabled: section.wideLayout || !section.screen.isTopicsPaneOpen
        clip: true
        spacing: 2
        topMargin: section.topInset
        bottomMargin: section.bottomInset
        leftMargin: 4
        rightMargin: 4
        reuseItems: true
        ScrollBar.vertical: null
        model: section.chats
        // An unfolding channel's topics push the rows below down over 220 ms,
        // and folding lets them back up: the topic area opens and shuts. (No
        // fades: a fade cut short by the next change leaves a row dim.)
        // A chat that a new message lifts to the top, and the rows it passes,
        // take their places at once: in a busy organization such moves come
        // many a second and would keep the whole list sliding.
        addDisplaced: Transition {
            NumberAnimation { property: "y"; duration: 220; easing.type: Easing.InOutQuad }
        }
        removeDisplaced: Transition {
            NumberAnimation { property: "y"; duration: 220; easing.type: Easing.InOutQuad }
        }
        // Where the user's scrolling was last judged: a slow scroll moves
        // less than the threshold per frame, so the distance adds up.
        property real anchorY: 0
        onContentYChanged: {
            // An overshoot at either end and its rebound are no scrolling
            // by the user: the rebound from the top would hide the search.
            const top = originY - topMargin
            const bottom = Math.max(top, originY + contentHeight + bottomMargin - height)
            const inside = contentY >= top && contentY <= bottom
            if (!moving || !inside) {
                anchorY = contentY
                return
            }
            if (Math.abs(contentY - anchorY) > 2) {
                section.userScrolled(contentY > anchorY)
                anchorY = contentY
            }
        }
        delegate: ChatListEntry {
            width: chatList.width - 8
            rows: section.chats
            wideLayout: section.wideLayout
            selectedChatId: section.screen.selectedChatId
            selectedTopic: section.screen.selectedTopic
            hasSelectedTopic: section.screen.hasSelectedTopic
            isTopicsPaneOpen: section.screen.isTopicsPaneOpen
            onChatTapped: chatId => section.chatTapped(chatId)
            onTopicTapped: (chatId, topicName) => section.topicTapped(chatId, topicName)
            onChatMenuRequested: (anchor, x, y, chatId) => section.chatMenuRequested(anchor, x, y, chatId)
            onTopicMenuRequested: (anchor, x, y, chatId, topicName) =>
                section.topicMenuRequested(anchor, x, y, chatId, topicName)
        }
    }

    ListView {
        id: reorderList
        objectName: "pinnedReorderList"
        anchors.fill: parent
        visible: section.screen.isPinnedOrderEditing
        enabled: !section.screen.isSavingPinnedOrder
        interactive: false
        clip: true
        spacing: 2
        leftMargin: 4
        rightMargin: 4
        topMargin: section.topInset
        bottomMargin: section.bottomInset
        model: section.pinnedEdit
        delegate: ChatReorderItem {
            width: reorderList.width - 8
            wideLayout: section.wideLayout
            onDropped: (from, steps) => {
                const target = Math.max(0, Math.min(reorderList.count - 1, from + steps))
                if (target !== from)
                    section.pinnedEdit.move(from, target > from ? target + 1 : target)
            }
        }
    }
}
