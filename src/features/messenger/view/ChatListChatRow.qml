import QtQuick
import Halvory

// A chat list row of the chat kind, following the row's values.
ChatItem {
    id: chat
    required property ChatListEntry entry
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
