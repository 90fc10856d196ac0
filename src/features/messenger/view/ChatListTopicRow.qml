import QtQuick
import Halvory

// A chat list row of a topic or a topic's placeholder, following the row's values.
TopicItem {
    id: topic
    required property ChatListEntry entry
    topicName: entry.topicName
    senderName: entry.senderName
    preview: entry.preview
    unreadCount: entry.unreadCount
    chatColor: entry.chatColor
    greyBadge: entry.isMuted || entry.topicMuted
    topicMuted: entry.topicMuted
    placeholder: entry.kind === ChatListRows.Kind.topicPlaceholder
    // By name alone: every unfolded channel's topic of that name.
    selected: entry.kind === ChatListRows.Kind.topic && entry.hasSelectedTopic && entry.topicName === entry.selectedTopic
    wideLayout: entry.wideLayout
    onTapped: entry.topicTapped(entry.chatId, entry.topicName)
    onMenuRequested: (x, y) => entry.topicMenuRequested(topic, x, y, entry.chatId, entry.topicName)
}
