import QtQuick
import QtQuick.Controls
import Halvory

// The wide layout's folding "My activity" section over the chat list: the
// chat with oneself, starred messages, mentions, reactions and drafts. On
// desktop and laptop widths a list opens in the right pane; narrower, its
// route is pushed.
Column {
    id: section
    objectName: "myActivitySection"
    required property MessengerScreen screen
    property bool isExpanded: false
    spacing: 4

    Item {
        objectName: "myActivityHeader"
        width: section.width
        height: 44
        TapHandler { onTapped: section.isExpanded = !section.isExpanded }
        Label {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.tr.myActivity
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            UnreadBadge {
                objectName: "myActivityBadge"
                anchors.verticalCenter: parent.verticalCenter
                count: section.screen.mentionsUnreadCount
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                sourceSize.width: 16
                sourceSize.height: 16
                source: App.icon("arrow_down", Theme.colors.primaryText)
                rotation: section.isExpanded ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
            }
        }
    }

    MyActivityItems {
        visible: section.isExpanded
        x: 8
        width: section.width - 16
        screen: section.screen
    }
    Item { visible: section.isExpanded; width: 1; height: 4 }
}
