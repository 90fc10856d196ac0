pragma ComponentBehavior: Bound
import QtQuick
import Halvory

// One row of the message list with what stands between it and the older
// row above: the unread marker, the topic separator, the day label.
Column {
    id: delegate
    required property MessageListModel listModel
    required property MessageRowActions actions
    required property double messageId
    required property string senderFullName
    required property string avatarUrl
    required property double timestamp
    required property string subject
    required property bool isRead
    required property bool isStarred
    required property bool isCall
    required property string callName
    required property int reactionCount
    required property int messageOrder
    required property bool isNewDay
    required property bool isMyMessage
    required property bool isSelected
    required property bool separatorNewDay
    required property bool separatorNewTopic
    required property bool showUnreadMarker
    required property int markerUnreadCount
    required property string delivery
    property bool showTopic: true
    property bool isSelectMode: false
    signal menuRequested(double messageId, point scenePosition, bool isStarred, bool isMyMessage, string selectedText)
    objectName: "messageRow_" + messageId

    readonly property bool wideSeparator: separatorNewDay || separatorNewTopic
    topPadding: wideSeparator ? 16 : 4
    bottomPadding: wideSeparator ? 16 : 4
    spacing: 8

    // The separators stand above few rows: each is made only for those (a
    // row is made for every scroll step; an empty loader takes no place).
    // Loaded from their files: Qt 6.4's Loader refuses a bound inline
    // component.
    Loader {
        id: markerSlot
        active: delegate.showUnreadMarker
        width: delegate.width
        source: "UnreadMessagesMarker.qml"
        Binding {
            target: markerSlot.item
            when: markerSlot.item !== null
            property: "unreadCount"
            value: delegate.markerUnreadCount
        }
    }
    Loader {
        id: topicSlot
        active: delegate.separatorNewTopic
        width: delegate.width
        source: "TopicSeparator.qml"
        Binding {
            target: topicSlot.item
            when: topicSlot.item !== null
            property: "subject"
            value: delegate.subject
        }
        Connections {
            target: topicSlot.item
            ignoreUnknownSignals: true
            function onTapped() { delegate.actions.openTopic(delegate.messageId) }
        }
    }
    Loader {
        id: daySlot
        active: delegate.separatorNewDay
        width: delegate.width
        source: "MessageDayLabel.qml"
        Binding {
            target: daySlot.item
            when: daySlot.item !== null
            property: "text"
            value: delegate.listModel.dayLabel(delegate.timestamp, Texts.languageCode)
        }
    }
    MessageItem {
        width: delegate.width - 16
        x: 8
        listModel: delegate.listModel
        actions: delegate.actions
        messageId: delegate.messageId
        senderFullName: delegate.senderFullName
        avatarUrl: delegate.avatarUrl
        timestamp: delegate.timestamp
        subject: delegate.subject
        isRead: delegate.isRead
        isStarred: delegate.isStarred
        isCall: delegate.isCall
        callName: delegate.callName
        reactionCount: delegate.reactionCount
        messageOrder: delegate.messageOrder
        isNewDay: delegate.isNewDay
        isMyMessage: delegate.isMyMessage
        isSelected: delegate.isSelected
        delivery: delegate.delivery
        isSelectMode: delegate.isSelectMode
        showTopic: delegate.showTopic
        myUserId: delegate.listModel.myUserId
        windowWidth: delegate.Window.window ? delegate.Window.window.width : delegate.width
        onMenuRequested: (point, starred, own, selected) => delegate.menuRequested(delegate.messageId, point, starred, own, selected)
    }
}
