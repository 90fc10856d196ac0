pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Halvory

// The messenger screen. Wide (up to lTablet): folder rail, the chat list
// panel (app bar, my activity, the list, the call panel), the conversation
// pane and the information panel. Narrow: the list panel alone, channels'
// topics in a pane over it. The layout follows the width on every change.
Item {
    id: view
    objectName: "messengerView"
    readonly property MessengerCubit holder: App.messengerCubit
    readonly property bool wideLayout: App.screenSize(width) < 3
    property bool searchBarVisible: true

    MessengerScreen {
        id: screen
        objectName: "messengerScreen"
        holder: view.holder
        realTime: App.realTimeCubit
        drafts: App.draftsCubit
        settings: App.settingsCubit
        organizationId: App.signedInOrganizationId
        selectedOrganizationId: App.selectedOrganizationId
        // Built ahead while the splash holds: the loads start when it shows.
        // Should the router go elsewhere, the start is signed out and the
        // screen, about to go, has no organization to load.
        held: App.router.preparing
        onSearchCleared: view.clearSearch()
        onConversationRequested: chatId =>
            App.conversationOpener.openChat(App.screenSize(view.width), chatId, screen.chatUserIds(chatId))
    }

    // The rows follow the layout and the theme's mention colour.
    function applyRowSettings() {
        view.holder.chatList.topicRows = view.wideLayout
        view.holder.chatList.mentionColor = Theme.accent
        view.holder.pinnedEdit.mentionColor = Theme.accent
        view.holder.topicList.mentionColor = Theme.accent
    }
    onWideLayoutChanged: applyRowSettings()
    Component.onCompleted: {
        applyRowSettings()
        // The field starts empty, and so does the search.
        view.holder.searchChats("")
    }
    // The final accent, not the animated colour: every preview is styled
    // anew when it changes, once per theme switch rather than per frame.
    Connections {
        target: Theme
        function onAccentChanged() { view.applyRowSettings() }
    }

    // The chats keep their places while the pointer rests on the list or a
    // row's menu or a dialog is open: what is aimed at stays under the
    // pointer, and what a menu or dialog acts on stays where it was.
    property int openDialogs: 0
    readonly property bool holdsOrder: section.hovered || chatMenu.current !== null || chatMenu.topicDialog !== null
                                       || topicMenu.current !== null || view.openDialogs > 0
    onHoldsOrderChanged: view.holder.chatList.orderHeld = view.holdsOrder

    // ---- the menus, the create-chat menu and the dialogs
    ChatContextMenu {
        id: chatMenu
        onAddToFolderRequested: (chatId, chatTitle) =>
            view.showDialog(selectFoldersDialog, { chatId: chatId, chatTitle: chatTitle })
    }
    TopicContextMenu { id: topicMenu }
    CreateChatMenu {
        id: createChatMenu
        onStartChatRequested: view.showDialog(createDmChatDialog, {})
        onCreateChannelRequested: view.showDialog(createChannelDialog, {})
        onCreateGroupChatRequested: view.showDialog(createGroupChatDialog, {})
    }
    Component { id: createFolderDialog; CreateFolderDialog {} }
    Component { id: updateFolderDialog; UpdateFolderDialog {} }
    Component { id: createDmChatDialog; CreateDmChatDialog {} }
    Component { id: createChannelDialog; CreateChannelDialog {} }
    Component { id: createGroupChatDialog; CreateGroupChatDialog {} }
    Component { id: selectFoldersDialog; SelectFoldersDialog {} }
    Component { id: deleteFolderDialog; DeleteFolderDialog {} }

    function openChatMenu(anchor: Item, x: real, y: real, chatId: double) {
        chatMenu.openFor(anchor, x, y, chatId)
    }
    function openTopicMenu(anchor: Item, x: real, y: real, chatId: double, topicName: string) {
        topicMenu.openFor(anchor, x, y, chatId, topicName)
    }
    function openCreateChatMenu(anchor: Item, x: real, y: real) {
        createChatMenu.openAtPoint(anchor, x, y)
    }
    // A dialog lives while it is open.
    function showDialog(component: Component, properties: var) {
        // A Dialog is no Controls Popup: the cast goes to the common base.
        const dialog = component.createObject(view, properties) as T.Popup
        if (!dialog) {
            console.warn(component.errorString())
            return
        }
        view.openDialogs += 1
        dialog.closed.connect(() => { view.openDialogs -= 1; dialog.destroy() })
        dialog.open()
    }
    function openCreateFolderDialog() {
        showDialog(createFolderDialog, {})
    }
    function openEditFolderDialog(folderIndex: int) {
        const uuid = view.holder.folderList.uuidAt(folderIndex)
        if (uuid)
            showDialog(updateFolderDialog, { uuid: uuid })
    }
    function openDeleteFolderDialog(folderIndex: int) {
        showDialog(deleteFolderDialog, { folderIndex: folderIndex })
    }
    // ---- end of the menus and dialogs

    // What the back keys close here, topmost first: the information panel
    // (the wide layout's), the narrow topics pane, then the search.
    BackLayer {
        objectName: "infoPanelBackLayer"
        rank: BackLayer.Rank.panel
        active: view.wideLayout && infoPanelSlot.open
        onBack: App.infoPanelCubit.setInfoPanelState(InfoPanelStatus.Status.closed)
    }
    BackLayer {
        objectName: "topicsPaneBackLayer"
        rank: BackLayer.Rank.topics
        active: topicsPane.open
        onBack: screen.closeTopicsPane(false)
    }
    BackLayer {
        objectName: "searchBackLayer"
        rank: BackLayer.Rank.search
        active: appBar.searchText !== ""
        onBack: view.clearSearch()
    }

    // The search field empties with every new search start (organization switch).
    function clearSearch() {
        appBar.searchText = ""
    }

    function tapChat(chatId: double) {
        screen.tapChat(chatId, view.wideLayout)
        const status = App.infoPanelCubit.status
        if (status !== InfoPanelStatus.Status.closed)
            App.infoPanelCubit.followTappedChat(screen.chatUserIds(chatId).length === 0)
    }

    // Narrow: the topic's conversation route, with its unread count of now.
    function openTopic(topicName: string, unreadCount: int) {
        App.router.pushNamed("/channel-chat/topic",
                             { chatId: String(view.holder.topicList.chatId),
                               channelId: String(screen.selectedChannelId), topicName: topicName },
                             { unreadMessagesCount: unreadCount })
    }

    function tapTopic(chatId: double, topicName: string) {
        screen.tapTopic(chatId, topicName)
    }

    // What failed among the holder's loads and writes.
    ErrorSnackBar { id: failureBar; objectName: "messengerFailureBar"; parent: Overlay.overlay }
    Connections {
        target: view.holder as QtObject
        function onFailureShown(text: string) { failureBar.showMessage(text) }
    }

    // Until the first loads of the shown organization end.
    AppProgressIndicator {
        objectName: "messengerProgress"
        anchors.fill: parent
        visible: screen.isInitialLoading
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        visible: !screen.isInitialLoading

        MessengerFolderRail {
            visible: view.wideLayout
            Layout.fillHeight: true
            Layout.preferredWidth: 60
            // Narrow, the app bar's tabs show the folders instead.
            folders: view.wideLayout ? view.holder.folderList : null
            onFolderChosen: index => screen.selectFolder(index)
            onCreateFolderRequested: view.openCreateFolderDialog()
            onEditFolderRequested: index => view.openEditFolderDialog(index)
            onOrderPinningRequested: index => screen.startPinnedOrder(index)
            onDeleteFolderRequested: index => view.openDeleteFolderDialog(index)
        }

        // ---- the chat list panel
        Item {
            id: listPanel
            objectName: "chatListPanel"
            Layout.fillHeight: true
            Layout.fillWidth: !view.wideLayout
            Layout.preferredWidth: view.wideLayout ? 315 : view.width

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                MessengerAppBar {
                    id: appBar
                    Layout.fillWidth: true
                    screen: screen
                    folders: view.holder.folderList
                    wideLayout: view.wideLayout
                    connecting: screen.isConnecting
                    searchBarVisible: view.searchBarVisible
                    onSearchChanged: text => view.holder.searchChats(text)
                    onCreateChatRequested: (anchor, x, y) => view.openCreateChatMenu(anchor, x, y)
                    onCreateFolderRequested: view.openCreateFolderDialog()
                    onEditFolderRequested: index => view.openEditFolderDialog(index)
                    onDeleteFolderRequested: index => view.openDeleteFolderDialog(index)
                    onDrawerRequested: App.shell.openDrawer()
                }

                MyActivityDesktopSection {
                    visible: view.wideLayout
                    Layout.fillWidth: true
                    screen: screen
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    PinnedChatsSection {
                        id: section
                        anchors.fill: parent
                        screen: screen
                        chats: view.holder.chatList
                        pinnedEdit: view.holder.pinnedEdit
                        wideLayout: view.wideLayout
                        onChatTapped: chatId => view.tapChat(chatId)
                        onTopicTapped: (chatId, topicName) => view.tapTopic(chatId, topicName)
                        onChatMenuRequested: (anchor, x, y, chatId) => view.openChatMenu(anchor, x, y, chatId)
                        onTopicMenuRequested: (anchor, x, y, chatId, topicName) =>
                            view.openTopicMenu(anchor, x, y, chatId, topicName)
                        onUserScrolled: towardsEnd => view.searchBarVisible = !towardsEnd
                    }

                    // Narrow: the tapped channel's topics slide in from the right edge.
                    ChatTopicsList {
                        id: topicsPane
                        readonly property bool open: !view.wideLayout && screen.isTopicsPaneOpen
                        visible: x < parent.width
                        width: parent.width - 70
                        height: parent.height
                        x: open ? parent.width - width : parent.width
                        Behavior on x { NumberAnimation { duration: 200 } }
                        topics: view.holder.topicList
                        isLoading: !screen.selectedTopicsLoaded
                        failed: screen.selectedTopicsFailed
                        onRetryRequested: screen.retryTopics()
                        bottomPadding: view.searchBarVisible ? 350 : 300
                        onDismissed: screen.closeTopicsPane(false)
                        onTopicTapped: (topicName, unreadCount) => view.openTopic(topicName, unreadCount)
                        onReadAllRequested: topicName => screen.readAllTopic(view.holder.topicList.chatId, topicName)
                    }

                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 1
                        color: Theme.colors.divider
                    }

                    Label {
                        textFormat: Text.PlainText
                        objectName: "chatListEmpty"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.top: parent.top
                        anchors.topMargin: 40
                        visible: section.count === 0 && !screen.isPinnedOrderEditing && !view.holder.chatListFailed
                        // A search that matched nothing is no empty folder.
                        text: appBar.searchText.trim() !== "" ? Texts.tr.nothingFound : Texts.tr.folders.folderIsEmpty
                        color: Theme.colors.secondaryText
                        font.family: Theme.fontFamily
                    }

                    // A first page that failed is said, not shown as an empty
                    // folder.
                    LoadFailedNotice {
                        objectName: "chatListFailed"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.top: parent.top
                        anchors.topMargin: 40
                        visible: view.holder.chatListFailed && section.count === 0
                        text: Texts.tr.failures.chats
                        onRetryRequested: view.holder.retryChatList()
                    }
                }

                ActiveCallPanel {
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    call: App.callCubit
                }
            }
        }
        // ---- end of the chat list panel

        // ---- the conversation pane: the selected conversation comes with the conversation screens
        Rectangle {
            id: conversationPane
            objectName: "conversationPane"
            visible: view.wideLayout
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Theme.colors.scaffoldBackground
            Rectangle {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 1
                color: Theme.colors.divider
            }
            Label {
                objectName: "selectAnyChat"
                anchors.centerIn: parent
                visible: conversationHost.pane.kind === ConversationPane.Kind.none
                         && screen.openedSection === OpenedSections.Section.chat && !infoPanelSlot.covers
                text: Texts.tr.selectAnyChat
                color: Theme.colors.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
            ConversationPaneHost {
                id: conversationHost
                anchors.fill: parent
                anchors.leftMargin: 1
                active: view.wideLayout
                visible: !infoPanelSlot.covers
            }
            // A my-activity list in place of the conversation; each opening
            // builds it anew, so it loads its first page again.
            Loader {
                id: sectionPane
                objectName: "sectionPane"
                anchors.fill: parent
                anchors.leftMargin: 1
                visible: !infoPanelSlot.covers
                active: view.wideLayout && screen.openedSection !== OpenedSections.Section.chat
                // The list's back arrow and the back keys go back to the chats.
                function back() { screen.openSection(OpenedSections.Section.chat) }
                BackLayer {
                    rank: BackLayer.Rank.conversation
                    active: sectionPane.active
                    onBack: sectionPane.back()
                }
                // By file: this file's components are bound to its context,
                // which a Loader does not build in.
                source: {
                    if (!active)
                        return ""
                    switch (screen.openedSection) {
                    case OpenedSections.Section.starredMessages: return "qrc:/Halvory/features/starred/Starred.qml"
                    case OpenedSections.Section.mentions: return "qrc:/Halvory/features/mentions/Mentions.qml"
                    case OpenedSections.Section.reactions: return "qrc:/Halvory/features/reactions/Reactions.qml"
                    case OpenedSections.Section.drafts: return "qrc:/Halvory/features/drafts/Drafts.qml"
                    default: return ""
                    }
                }
            }
        }

        // ---- the information panel's place, beside the pane. Where the
        // conversation would keep too little of the width beside it, the
        // panel takes the conversation's place until it closes.
        Item {
            id: infoPanelSlot
            objectName: "infoPanelSlot"
            readonly property bool open: App.infoPanelCubit.status !== InfoPanelStatus.Status.closed
                                         && (screen.hasSelection || App.infoPanelCubit.status === InfoPanelStatus.Status.profileInfo)
            readonly property bool replaces: view.width - 60 - 315 - 315 < view.narrowestConversation
            // How far the panel has come in, 0 to 1.
            property real shown: open ? 1 : 0
            Behavior on shown { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
            // Once the panel lies over all of it, the conversation hides:
            // no key or click reaches what cannot be seen.
            readonly property bool covers: replaces && open && shown >= 1
            readonly property real fullWidth: replaces ? conversationPane.width : 315
            visible: view.wideLayout
            Layout.fillHeight: true
            Layout.preferredWidth: replaces ? 0 : 315 * shown
            // Shown again, the conversation takes the keys back.
            onCoversChanged: if (!covers && conversationHost.page !== null) conversationHost.page.forceActiveFocus()
        }
    }

    // The conversation's least width beside the panel: a line of a message
    // keeps a few words and the header its buttons.
    readonly property real narrowestConversation: 400

    Item {
        id: infoPanelFrame
        objectName: "infoPanelFrame"
        visible: view.wideLayout && (infoPanelSlot.open || infoPanelSlot.shown > 0)
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: infoPanelSlot.fullWidth * infoPanelSlot.shown
        clip: true
        // In the conversation's place, the panel hides what lies beneath it.
        Rectangle {
            anchors.fill: parent
            visible: infoPanelSlot.replaces
            color: Theme.colors.scaffoldBackground
            Rectangle { width: 1; height: parent.height; color: Theme.colors.divider }
        }
        InfoPanel {
            objectName: "messengerInfoPanel"
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.margins: 8
            // Laid out at full width while the frame animates, so the
            // content slides in rather than reflowing.
            width: infoPanelSlot.fullWidth - 16
            visible: parent.visible
            showsChannel: screen.selectedIsChannel
            onClose: App.infoPanelCubit.setInfoPanelState(InfoPanelStatus.Status.closed)
        }
    }
}
