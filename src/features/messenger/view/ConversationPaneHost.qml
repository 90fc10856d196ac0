pragma ComponentBehavior: Bound
import QtQuick
import Halvory

// The wide layout's conversation: Chat for the selected direct or group chat
// (or the users a new conversation was opened with), ChannelChat for the
// selected channel. A page is kept while its key stays, so a topic change in
// one channel reaches the same page; the old page saves its draft before it
// goes.
Item {
    id: host
    objectName: "conversationPaneHost"
    property bool active: true
    readonly property ConversationPane pane: pane
    property ConversationPage page: null
    property string pageKey: ""

    ConversationPane { id: pane; holder: App.messengerCubit }
    Component { id: chatComponent; Chat {} }
    Component { id: channelComponent; ChannelChat {} }

    // After the holder's change, not inside it.
    Timer { id: followLater; interval: 0; onTriggered: host.follow() }
    Connections {
        target: pane
        function onChanged() { followLater.restart() }
    }
    // The mouse's back button closes the shown conversation as Escape does,
    // when no page lies above the messenger to step back from.
    Connections {
        target: host.Window.window
        ignoreUnknownSignals: true
        function onBackWithNothingToPop() {
            if (host.active && host.visible && host.page !== null)
                host.page.screen.escape()
        }
    }
    // The back keys close the shown conversation once nothing above it is
    // left to close.
    BackLayer {
        objectName: "conversationBackLayer"
        rank: BackLayer.Rank.conversation
        active: host.active && host.page !== null
        onBack: if (host.page !== null) host.page.screen.escape()
    }
    onActiveChanged: followLater.restart()
    Component.onCompleted: follow()
    Component.onDestruction: if (host.page !== null) host.page.screen.aboutToLeave()

    function follow() {
        const key = host.active ? pane.key : ""
        if (key === host.pageKey) {
            const channel = host.page as ChannelChatView
            if (channel !== null) {
                channel.unreadMessagesCount = pane.unreadMessagesCount
                channel.channelId = pane.channelId
                channel.topicName = pane.topicName
            }
            return
        }
        if (host.page !== null) {
            host.page.screen.aboutToLeave()
            host.page.destroy()
            host.page = null
        }
        host.pageKey = key
        if (key === "")
            return
        if (pane.kind === ConversationPane.Kind.channel) {
            // The page takes a few dozen milliseconds to build: its first
            // page of messages is on its way meanwhile.
            App.channelChatCubit.askFirstPageAhead(pane.channelId, pane.channelName, pane.topicName,
                                                  pane.unreadMessagesCount)
            const channel = channelComponent.createObject(host, {
                chatId: pane.chatId, channelId: pane.channelId, topicName: pane.topicName,
                unreadMessagesCount: pane.unreadMessagesCount }) as ChannelChatView
            channel.infoTap.connect(() => App.infoPanelCubit.toggleConversationInfo(true))
            host.page = channel
        } else {
            const chat = chatComponent.createObject(host, {
                chatId: pane.chatId, userIds: pane.userIds,
                unreadMessagesCount: pane.unreadMessagesCount }) as ChatView
            chat.infoTap.connect(() => App.infoPanelCubit.toggleConversationInfo(false))
            host.page = chat
        }
        host.page.anchors.fill = host
        host.page.forceActiveFocus()
    }
}
