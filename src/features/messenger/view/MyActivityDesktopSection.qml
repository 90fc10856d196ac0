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
    readonly property bool paneWidth: App.screenSize(Window.width) < 2
    readonly property int draftsCount: App.draftsCubit.count
    spacing: 4

    function openList(sectionIndex, route) {
        if (section.paneWidth)
            section.screen.openSection(sectionIndex)
        else
            App.router.push(route)
    }

    function openFavorite() {
        if (section.screen.selfUserId < 0)
            return
        App.conversationOpener.openChat(App.screenSize(Window.width), section.screen.mySelfChatId,
                                        [section.screen.selfUserId])
    }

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

    Column {
        visible: section.isExpanded
        x: 8
        width: section.width - 16
        spacing: 4
        ActivityChatItem {
            objectName: "activityFavorite"
            width: parent.width
            title: Texts.tr.favorite.title
            iconName: "home"
            circleColor: "#58A7F7"
            onTapped: section.openFavorite()
        }
        ActivityChatItem {
            objectName: "activityStarred"
            width: parent.width
            title: Texts.tr.starred.title
            iconName: "selected_bookmark_icon"
            circleColor: "#F04C4C"
            onTapped: section.openList(1, "/starred")
        }
        ActivityChatItem {
            objectName: "activityMentions"
            width: parent.width
            title: Texts.tr.mentions.title
            iconName: "alternate_email"
            circleColor: "#F0CA4C"
            count: section.screen.mentionsUnreadCount
            onTapped: section.openList(2, "/mentions")
        }
        ActivityChatItem {
            objectName: "activityReactions"
            width: parent.width
            title: Texts.tr.reactions.title
            iconName: "smile"
            circleColor: "#58A333"
            onTapped: section.openList(3, "/reactions")
        }
        ActivityChatItem {
            objectName: "activityDrafts"
            width: parent.width
            title: Texts.tr.drafts.title
            iconName: "pencil_filled"
            circleColor: "#B86BEF"
            count: section.draftsCount
            isCountMuted: true
            onTapped: section.openList(4, "/drafts")
        }
        Item { width: 1; height: 4 }
    }
}
