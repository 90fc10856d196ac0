pragma ComponentBehavior: Bound

import QtQuick
import Halvory

// One row of the flattened chat list: a chat, a topic of an unfolded
// channel, a topic placeholder while the topics load, or the button that
// shows more or fewer topics. The model tells which by `kind`, and the row
// builds that kind's item alone: a row the list reuses for another chat
// keeps its item and sets only the values that differ, and no hidden item
// of another kind lays out its texts again (in a busy organization a chat
// lifted to the top takes a reused row many times a second).
Item {
    id: entry
    required property int index
    required property int kind
    required property double chatId
    required property string title
    required property string senderName
    required property string preview
    required property string time
    required property int unreadCount
    required property string avatarUrl
    required property string chatColor
    required property string topicName
    required property bool isChannel
    required property bool isPinned
    required property bool isMuted
    required property bool topicMuted
    required property bool isExpanded
    required property bool showAllTopics
    required property bool isPinning
    required property string draft
    required property ChatListModel rows
    property bool wideLayout: true
    property double selectedChatId: -1
    property string selectedTopic
    property bool hasSelectedTopic: false
    property bool isTopicsPaneOpen: false
    signal chatTapped(double chatId)
    signal topicTapped(double chatId, string topicName)
    signal chatMenuRequested(Item anchor, real x, real y, double chatId)
    signal topicMenuRequested(Item anchor, real x, real y, double chatId, string topicName)

    // ChatListRowKind: chat, topic, topicPlaceholder, showMore.
    readonly property bool isChat: kind === 0
    readonly property bool isTopic: kind === 1 || kind === 2
    objectName: isChat ? "chatRow_" + index : (isTopic ? "topicRow_" + index : "showMoreRow_" + index)
    implicitHeight: content.implicitHeight

    Loader {
        id: content
        anchors.fill: parent
        sourceComponent: entry.isChat ? chatItem : (entry.isTopic ? topicItem : showMore)
    }

    Component {
        id: chatItem
        ChatItem {
            id: chat
            index: entry.index
            chatId: entry.chatId
            title: entry.title
            senderName: entry.senderName
            preview: entry.preview
            time: entry.time
            unreadCount: entry.unreadCount
            avatarUrl: entry.avatarUrl
            chatColor: entry.chatColor
            isChannel: entry.isChannel
            isPinned: entry.isPinned
            isMuted: entry.isMuted
            isExpanded: entry.isExpanded
            isPinning: entry.isPinning
            draft: entry.draft
            wideLayout: entry.wideLayout
            selected: entry.chatId === entry.selectedChatId
            isTopicsPaneOpen: entry.isTopicsPaneOpen
            onTapped: entry.chatTapped(entry.chatId)
            onArrowTapped: entry.rows.toggleExpanded(entry.chatId)
            onMenuRequested: (x, y) => entry.chatMenuRequested(chat, x, y, entry.chatId)
        }
    }

    Component {
        id: topicItem
        TopicItem {
            id: topic
            topicName: entry.topicName
            senderName: entry.senderName
            preview: entry.preview
            unreadCount: entry.unreadCount
            chatColor: entry.chatColor
            greyBadge: entry.isMuted || entry.topicMuted
            topicMuted: entry.topicMuted
            placeholder: entry.kind === 2
            // By name alone: every unfolded channel's topic of that name.
            selected: entry.kind === 1 && entry.hasSelectedTopic && entry.topicName === entry.selectedTopic
            wideLayout: entry.wideLayout
            onTapped: entry.topicTapped(entry.chatId, entry.topicName)
            onMenuRequested: (x, y) => entry.topicMenuRequested(topic, x, y, entry.chatId, entry.topicName)
        }
    }

    Component {
        id: showMore
        ShowMoreTopicsRow {
            showAllTopics: entry.showAllTopics
            onToggled: entry.rows.toggleShowAllTopics(entry.chatId)
        }
    }
}
