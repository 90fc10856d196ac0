pragma ComponentBehavior: Bound
import QtQuick
import Halvory

// The channel and topic screen over the app-wide ChannelChatCubit. New
// inputs on a running screen are topic or channel switches, handled once
// per update.
ConversationPage {
    id: view
    objectName: "channelChatView"
    property double chatId: -1
    property double channelId: -1
    // null or "" for the whole channel.
    property var topicName: null
    property int unreadMessagesCount: 0
    readonly property string topicText: view.topicName ? String(view.topicName) : ""
    signal infoTap()

    holder: App.channelChatCubit
    screen: channelScreen
    showComposer: topicText !== ""
    showTopic: App.channelChatCubit.topicName === ""
    skeletonVisible: !channelScreen.loadFinished || App.channelChatCubit.isMessagesPending
    channelStyle: true

    ChannelChatScreen {
        id: channelScreen
        cubit: App.channelChatCubit
        messagesCubit: App.messagesCubit
        messagesSelect: App.messagesSelectCubit
        drafts: App.draftsCubit
        messenger: App.messengerCubit
        myUserId: App.pageHolders.ownUserId()
    }

    Timer { id: startLater; interval: 0; onTriggered: view.startScreen() }
    Timer { id: switchLater; interval: 0; onTriggered: view.applyInputs() }
    Component.onCompleted: startLater.start()
    onChannelIdChanged: if (channelScreen.started) switchLater.restart()
    onTopicTextChanged: if (channelScreen.started) switchLater.restart()

    function startScreen() {
        channelScreen.chatId = view.chatId
        channelScreen.switchTo(view.channelId, view.topicText, view.unreadMessagesCount)
        channelScreen.start()
    }
    function applyInputs() {
        channelScreen.switchTo(view.channelId, view.topicText, view.unreadMessagesCount)
    }
    function aboutToLeave() { channelScreen.aboutToLeave() }

    CallCreation {
        id: callCreation
        onLinkCreated: link => channelScreen.sendCallLink(link)
    }

    header: ChannelChatAppBar {
        cubit: App.channelChatCubit
        topicName: view.topicText
        narrow: view.narrow
        onBackRequested: App.router.pop()
        onCallRequested: audio => callCreation.createCall(audio)
        onTitleTapped: {
            if (!view.narrow)
                view.infoTap()
            else if (view.routeName === "/channel-chat/topic")
                App.router.pushNamed("channel-info", { chatId: String(view.chatId), channelId: String(view.channelId),
                                                       topicName: view.topicText })
        }
    }
}
