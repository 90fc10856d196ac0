pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The narrow layout's topics pane over the chat list: four placeholders
// while the selected channel's topics load, then its topics newest first.
// A swipe to the right dismisses it; a tapped topic opens its conversation.
Rectangle {
    id: pane
    objectName: "topicsPane"
    required property TopicListModel topics
    property bool isLoading: false
    property real bottomPadding: 300
    signal dismissed()
    signal topicTapped(string topicName)
    color: Theme.colors.background

    DragHandler {
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        onActiveChanged: if (!active && lastX > 80) pane.dismissed()
        property real lastX: 0
        onActiveTranslationChanged: lastX = activeTranslation.x
    }

    component TopicLine: Item {
        id: line
        property string topicTitle
        property int unread
        property bool placeholder
        signal tapped()
        height: 76
        opacity: placeholder ? 0.4 : 1
        TapHandler {
            enabled: !line.placeholder
            onTapped: line.tapped()
        }
        Rectangle {
            id: bar
            anchors.left: parent.left
            anchors.leftMargin: 38
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 47
            radius: 1.5
            color: Theme.colors.primary
        }
        Label {
            anchors.left: bar.right
            anchors.leftMargin: 10
            anchors.right: badge.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "# " + line.topicTitle
            elide: Text.ElideRight
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        UnreadBadge {
            id: badge
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            count: line.unread
        }
    }

    ListView {
        id: list
        objectName: "topicsPaneList"
        anchors.fill: parent
        clip: true
        bottomMargin: pane.bottomPadding
        model: pane.isLoading ? null : pane.topics
        header: Column {
            width: list.width
            Repeater {
                model: pane.isLoading ? 4 : 0
                TopicLine {
                    required property int index
                    objectName: "topicPlaceholder_" + index
                    width: list.width
                    topicTitle: "Topic " + index
                    unread: 2
                    placeholder: true
                }
            }
        }
        delegate: TopicLine {
            id: topicRow
            required property int index
            required property string name
            required property int unreadCount
            objectName: "mobileTopicRow_" + index
            width: list.width
            topicTitle: name
            unread: unreadCount
            onTapped: pane.topicTapped(topicRow.name)
        }
    }
}
