pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The narrow layout's topics pane over the chat list: four placeholders
// while the selected channel's topics load, then its topics newest first,
// or what could not be loaded with "Try again".
// A swipe to the right dismisses it; a tapped topic opens its conversation,
// a long-pressed one offers to read all its messages.
Rectangle {
    id: pane
    objectName: "topicsPane"
    required property TopicListModel topics
    property bool isLoading: false
    // The topics could not load: said in place of the placeholders.
    property bool failed: false
    property real bottomPadding: 300
    signal dismissed()
    signal topicTapped(string topicName, int unreadCount)
    signal readAllRequested(string topicName)
    signal retryRequested()
    color: Theme.colors.background

    DragHandler {
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        onActiveChanged: if (!active && lastX > 80) pane.dismissed()
        property real lastX: 0
        onActiveTranslationChanged: lastX = activeTranslation.x
    }

    // The placeholders stand apart from the list: Qt 6.4 creates no
    // header in a file bound with ComponentBehavior.
    Column {
        objectName: "topicPlaceholders"
        visible: pane.isLoading && !pane.failed
        width: pane.width
        Repeater {
            model: pane.isLoading ? 4 : 0
            MobileTopicItem {
                required property int index
                objectName: "topicPlaceholder_" + index
                width: pane.width
                topicName: "Topic " + index
                senderName: "Sender"
                unreadCount: 2
                chatColor: pane.topics.channelColor
                placeholder: true
            }
        }
    }

    ListView {
        id: list
        objectName: "topicsPaneList"
        anchors.fill: parent
        visible: !pane.isLoading
        clip: true
        bottomMargin: pane.bottomPadding
        model: pane.isLoading ? null : pane.topics
        delegate: MobileTopicItem {
            id: topicRow
            required property int index
            required property string name
            required unreadCount
            required senderName
            required preview
            objectName: "mobileTopicRow_" + index
            width: list.width
            topicName: name
            chatColor: pane.topics.channelColor
            onTapped: pane.topicTapped(topicRow.name, topicRow.unreadCount)
            onReadAllRequested: pane.readAllRequested(topicRow.name)
        }
    }

    LoadFailedNotice {
        objectName: "topicsFailed"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 40
        visible: pane.failed
        text: Texts.tr.failures.topics
        onRetryRequested: pane.retryRequested()
    }
}
