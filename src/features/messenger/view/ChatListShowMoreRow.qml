import QtQuick
import Halvory

// The chat list row that shows more or fewer topics of an unfolded channel.
ShowMoreTopicsRow {
    required property ChatListEntry entry
    showAllTopics: entry.showAllTopics
    onToggled: entry.rows.toggleShowAllTopics(entry.chatId)
}
