import QtQuick
import Halvory

// The five my-activity entries: the chat with oneself, starred messages,
// mentions, reactions and drafts. On desktop and laptop widths a list opens
// in the messenger's right pane (the messenger shows if another branch
// did); narrower, its route is pushed. Favorite on the page pushes "/chat"
// below laptop width; in the folding section it opens as any chat does.
Column {
    id: items
    required property MessengerScreen screen
    // The my-activity page's form, not the messenger section's.
    property bool pageForm: false
    readonly property int screenSize: App.screenSize(Window.width)
    readonly property bool paneWidth: screenSize < 2
    spacing: 4

    function openList(sectionIndex: int, route: string) {
        if (items.paneWidth) {
            items.screen.openSection(sectionIndex)
            App.appShellController.goToBranch(1)
        } else {
            App.router.push(route)
        }
    }

    function openFavorite() {
        const self = items.screen.selfUserId
        if (self < 0)
            return
        const chatId = items.screen.mySelfChatId
        if (items.pageForm && !items.paneWidth) {
            App.router.pushNamed("/chat", { chatId: String(chatId), userId: String(self) }, { unreadMessagesCount: 0 })
            return
        }
        App.conversationOpener.openChat(items.screenSize, chatId, [self])
        if (items.pageForm)
            App.appShellController.goToBranch(1)
    }

    ActivityChatItem {
        objectName: "activityFavorite"
        width: items.width
        title: Texts.tr.favorite.title
        iconName: "home"
        circleColor: "#58A7F7"
        onTapped: items.openFavorite()
    }
    ActivityChatItem {
        objectName: "activityStarred"
        width: items.width
        title: Texts.tr.starred.title
        iconName: "selected_bookmark_icon"
        circleColor: "#F04C4C"
        onTapped: items.openList(1, "/starred")
    }
    ActivityChatItem {
        objectName: "activityMentions"
        width: items.width
        title: Texts.tr.mentions.title
        iconName: "alternate_email"
        circleColor: "#F0CA4C"
        count: items.screen.mentionsUnreadCount
        onTapped: items.openList(2, "/mentions")
    }
    ActivityChatItem {
        objectName: "activityReactions"
        width: items.width
        title: Texts.tr.reactions.title
        iconName: "smile"
        circleColor: "#58A333"
        onTapped: items.openList(3, "/reactions")
    }
    ActivityChatItem {
        objectName: "activityDrafts"
        width: items.width
        title: Texts.tr.drafts.title
        iconName: "pencil_filled"
        circleColor: "#B86BEF"
        count: App.draftsCubit.count
        isCountMuted: true
        onTapped: items.openList(4, "/drafts")
    }
}
