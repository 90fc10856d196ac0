pragma ComponentBehavior: Bound
import QtQuick
import Halvory

// The direct and group conversation screen over the app-wide ChatCubit.
ConversationPage {
    id: view
    objectName: "chatView"
    // -1 for a conversation opened by its users.
    property double chatId: -1
    property var userIds: []
    property int unreadMessagesCount: 0
    // The wide layout's "more" button.
    signal infoTap()

    holder: App.chatCubit
    screen: chatScreen

    ChatScreen {
        id: chatScreen
        cubit: App.chatCubit
        messagesCubit: App.messagesCubit
        messagesSelect: App.messagesSelectCubit
        drafts: App.draftsCubit
        messenger: App.messengerCubit
        myUserId: App.pageHolders.ownUserId()
    }

    // The route sets the inputs right after creating the view.
    Timer { id: startLater; interval: 0; onTriggered: view.startScreen() }
    Component.onCompleted: startLater.start()
    function startScreen() {
        chatScreen.chatId = view.chatId
        chatScreen.userIds = view.userIds
        chatScreen.unreadMessagesCount = view.unreadMessagesCount
        chatScreen.start()
    }
    function aboutToLeave() { chatScreen.aboutToLeave() }

    CallCreation {
        id: callCreation
        onLinkCreated: link => chatScreen.sendCallLink(link)
    }

    header: ChatAppBar {
        cubit: App.chatCubit
        narrow: view.narrow
        onInfoRequested: view.infoTap()
        onBackRequested: App.router.pop()
        onCallRequested: audio => callCreation.createCall(audio)
        onNameTapped: {
            if (view.routeName === "/group-chat")
                App.router.pushNamed("chat-info", { chatId: String(view.chatId),
                                                    userIds: view.userIds.join(",") })
        }
    }
}
