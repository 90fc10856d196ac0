import QtQuick
import Halvory

// One row of the flattened chat list: a chat, a topic of an unfolded
// channel, a topic placeholder while the topics load, or the button that
// shows more or fewer topics. The model tells which by `kind`.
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
    required property ChatListModel rows

    // ChatListRowKind: chat, topic, topicPlaceholder, showMore.
    readonly property bool isChat: kind === 0
    readonly property bool isTopic: kind === 1 || kind === 2
    objectName: isChat ? "chatRow_" + index : (isTopic ? "topicRow_" + index : "showMoreRow_" + index)
    implicitHeight: isChat ? chatRow.implicitHeight : (isTopic ? topicRow.implicitHeight : showMore.implicitHeight)

    ChatListRow {
        id: chatRow
        visible: entry.isChat
        anchors.fill: parent
        index: entry.index
        chatId: entry.chatId
        title: entry.title
        preview: entry.preview
        time: entry.time
        unreadCount: entry.unreadCount
        avatarUrl: entry.avatarUrl
        isChannel: entry.isChannel
        isPinned: entry.isPinned
        isMuted: entry.isMuted
        isExpanded: entry.isExpanded
        isPinning: entry.isPinning
        onToggleExpanded: entry.rows.toggleExpanded(entry.chatId)
    }

    TopicListRow {
        id: topicRow
        visible: entry.isTopic
        anchors.fill: parent
        topicName: entry.topicName
        senderName: entry.senderName
        preview: entry.preview
        unreadCount: entry.unreadCount
        chatColor: entry.chatColor
        greyBadge: entry.isMuted || entry.topicMuted
        topicMuted: entry.topicMuted
        placeholder: entry.kind === 2
    }

    ShowMoreTopicsRow {
        id: showMore
        visible: entry.kind === 3
        anchors.fill: parent
        showAllTopics: entry.showAllTopics
        onToggled: entry.rows.toggleShowAllTopics(entry.chatId)
    }
}
