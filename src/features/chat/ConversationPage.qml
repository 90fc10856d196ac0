pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Halvory

// One conversation screen, direct or channel: the header (or the selection
// bar), the body (error, skeleton, message list with the mention popup, or
// the empty text) and the footer (composer or selection footer, cross-faded).
// The screen controller does the work; this view shows it and relays keys,
// drops and the composer's requests.
FocusScope {
    id: page
    objectName: "conversationPage"
    required property ConversationScreen screen
    // ChatCubit or ChannelChatCubit.
    required property var holder
    // The header this screen shows outside selection mode.
    property Item header: null
    property bool showComposer: true
    property bool showTopic: true
    property bool skeletonVisible: !screen.loadFinished
    property bool channelStyle: false
    // What the failed state says could not be loaded.
    property string errorText: Texts.tr.failures.messages
    // The route showing this screen as a page of its own; "" in the pane.
    property string routeName: ""
    // A conversation on a page of its own has the narrow form (and its back
    // arrow) at any width; in the messenger's pane the window's class
    // decides, not the pane's own width (the wide form has the information
    // panel's button, the narrow one a back arrow with nothing to go back to).
    readonly property bool narrow: routeName !== "" || App.screenSize(Window.window ? Window.width : width) > 2
    readonly property MessageInput composer: input
    readonly property MessagesSelectCubit selection: App.messagesSelectCubit
    readonly property bool selectMode: selection.isSelectMode

    focus: true
    Component.onCompleted: {
        if (App.emojiKeyboardCubit)
            App.emojiKeyboardCubit.setShowEmojiKeyboard(false)
        placeHeader()
        forceActiveFocus()
    }
    onHeaderChanged: placeHeader()
    function placeHeader() {
        if (page.header === null)
            return
        page.header.parent = headerHolder
        page.header.anchors.fill = headerHolder
    }
    // The back keys end selection mode first, then close the emoji panel.
    // On a page of its own (narrow) the conversation is then left like any
    // pushed page; in the messenger's pane the pane host closes the chat.
    BackLayer {
        objectName: "selectionBackLayer"
        rank: BackLayer.Rank.selection
        active: page.selectMode
        onBack: page.screen.escape()
    }
    BackLayer {
        objectName: "emojiBackLayer"
        rank: BackLayer.Rank.emoji
        active: App.emojiKeyboardCubit.showEmojiKeyboard
        onBack: App.emojiKeyboardCubit.setShowEmojiKeyboard(false)
    }

    // Takes the focus off the composer while keeping it in the screen: the
    // page's own focus would hand it straight back to the field it last held.
    Item { id: keySink; objectName: "conversationKeySink" }

    ConversationComposer { id: conversation; source: page.holder.source }
    readonly property MessageListModel messageModel: MessageListModel {
        id: listModel
        conversation: page.holder.source
        selection: App.messagesSelectCubit
        myUserId: page.screen.myUserId
        knownUnreadCount: page.screen.chatUnreadCount
    }
    MessageRowActions {
        id: rowActions
        model: listModel
        messagesCubit: App.messagesCubit
        selection: App.messagesSelectCubit
        callCubit: App.callCubit
        downloads: App.downloadFilesCubit
        messenger: App.messengerCubit
        meetingUrl: App.pageHolders.meetingBaseUrl()
        onQuoteRequested: (messageId, quote) => page.screen.quote(messageId, quote)
        onEditRequested: (messageId, content) => page.screen.editMessage(messageId)
        onForwardRequested: (messageId, quote) => forwardDialog.openFor(messageId, quote)
    }
    ForwardMessageDialog { id: forwardDialog }
    ComposerController { id: rules }
    ErrorSnackBar { id: errorBar; parent: Overlay.overlay }
    UploadErrorSnackBar {
        id: uploadErrorBar
        screen: page.screen
        onDismissed: page.screen.clearUploadFileError()
    }

    Connections {
        target: page.screen
        function onComposerTextRequested(text: string) {
            const input = page.composer
            if (input === null)
                return
            input.field.text = text
            input.field.select(text.length, text.length)
            // A channel without a topic has no composer to type into.
            if (page.showComposer)
                input.field.forceActiveFocus()
        }
        function onInsertRequested(text: string) {
            const input = page.composer
            if (input === null || !page.showComposer)
                return
            input.applyUserEdit(input.field.selectionStart, input.field.selectionEnd,
                                rules.paste(input.field.text, input.field.selectionStart,
                                                  input.field.selectionEnd, text))
            input.field.forceActiveFocus()
        }
        function onFocusRequested() {
            const input = page.composer
            if (page.showComposer)
                input.field.forceActiveFocus()
            else
                keySink.forceActiveFocus()
        }
        function onErrorShown(message: string) {
            errorBar.showMessage(message !== "" ? message : Texts.tr.error)
        }
    }

    Column {
        anchors.fill: parent

        Item {
            id: headerSlot
            width: parent.width
            height: page.selectMode ? selectBar.implicitHeight : (page.header ? page.header.implicitHeight : 0)
            MessagesSelectAppBar {
                id: selectBar
                anchors.fill: parent
                visible: page.selectMode
                count: page.selection.selectedCount
                narrow: page.narrow
                onCancelRequested: page.selection.clearForwardMessages()
            }
            Item {
                id: headerHolder
                anchors.fill: parent
                visible: !page.selectMode
            }
        }

        Item {
            id: body
            objectName: "conversationBody"
            width: parent.width
            height: parent.height - headerSlot.height - footer.height
            clip: true

            LoadFailedNotice {
                objectName: "conversationError"
                anchors.centerIn: parent
                visible: page.screen.loadFailed
                text: page.errorText
                onRetryRequested: page.screen.retry()
            }
            ConversationSkeletonList {
                anchors.fill: parent
                visible: !page.screen.loadFailed && page.skeletonVisible
                channelStyle: page.channelStyle
            }
            MessagesList {
                id: messages
                anchors.fill: parent
                visible: !page.screen.loadFailed && !page.skeletonVisible
                listModel: listModel
                actions: rowActions
                showTopic: page.showTopic
                isSelectMode: page.selectMode
                onScrolledToBottom: page.screen.scrolledToBottom()
                onReadToBottom: page.screen.readToBottom()
            }
            // Narrow: a touch on the messages puts the field's focus away and
            // closes the emoji panel, giving its height back to the list.
            // It lies over the list and only watches: the list, its rows,
            // their buttons and menus still get the whole gesture (a tap
            // handler here took the release from the buttons beneath).
            // Taken on the press, so starting a scroll closes the panel too.
            // Wide, it is switched off whole: an item holding a handler
            // takes every button, and could keep a press from the rows.
            Item {
                anchors.fill: parent
                enabled: page.narrow
                PointHandler {
                    objectName: "messageAreaTap"
                    onActiveChanged: {
                        if (!active)
                            return
                        keySink.forceActiveFocus()
                        App.emojiKeyboardCubit.setShowEmojiKeyboard(false, true)
                    }
                }
            }
            Label {
                objectName: "noMessagesYet"
                anchors.centerIn: parent
                visible: !page.screen.loadFailed && !page.skeletonVisible && messages.view.count === 0
                text: Texts.tr.noMessagesYet
                color: Theme.colors.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
            MentionSuggestions {
                id: mentionPopup
                x: 50
                anchors.bottom: parent.bottom
                isVisible: conversation.showMentionPopup && page.showComposer
                suggestionCount: conversation.suggestionCount
                isPending: conversation.isSuggestionsPending
                filteredSuggestions: conversation.mentions
                onSelected: fullName => {
                    const input = page.composer
                    if (input !== null)
                        input.insertMention(fullName)
                }
            }
        }

        // The composer (or the channel's banner) and the selection footer,
        // cross-faded over 200 ms.
        Item {
            id: footer
            width: parent.width
            height: page.selectMode ? selectFooter.implicitHeight : dropRegion.height
            visible: !page.screen.loadFailed || page.channelStyle

            MessagesSelectFooter {
                id: selectFooter
                width: parent.width
                anchors.bottom: parent.bottom
                count: page.selection.selectedCount
                showCancel: !page.narrow
                opacity: page.selectMode ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
                onForwardRequested: forwardDialog.openFor(-1, "")
                onReplyRequested: page.screen.replySelected()
                onCancelRequested: page.selection.clearForwardMessages()
            }

            DropArea {
                id: dropRegion
                objectName: "conversationDropRegion"
                width: parent.width
                anchors.bottom: parent.bottom
                height: page.showComposer ? input.implicitHeight : banner.implicitHeight
                opacity: page.selectMode ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InQuad } }
                onEntered: drag => {
                    drag.accepted = drag.hasUrls
                    if (drag.hasUrls) {
                        drag.acceptProposedAction()
                        page.screen.isDropOver = true
                    }
                }
                onExited: page.screen.isDropOver = false
                onDropped: drop => {
                    drop.accept(Qt.LinkAction)
                    page.screen.drop(drop.urls)
                }

                InputBanner {
                    id: banner
                    objectName: "inputBanner"
                    anchors.fill: parent
                    visible: !page.showComposer
                }
                MessageInput {
                        id: input
                        width: parent.width
                        visible: page.showComposer
                        conversation: conversation
                        emojiKeyboard: App.emojiKeyboardCubit
                        messagesSelect: App.messagesSelectCubit
                        isEditMode: page.screen.isEditMode
                        editingMessageContent: page.screen.editingPreview
                        isDropOver: page.screen.isDropOver
                        mentionPopup: mentionPopup
                        canSend: conversation.isUploading, conversation.sendAllowed(text, page.selection.selectedCount)
                        canSubmitEdit: conversation.isEdited,
                                       conversation.submitEditAllowed(text, page.selection.selectedCount)
                        onTextChanged: page.screen.currentText = text
                        onSend: page.screen.send()
                        onSubmitEdit: page.screen.submitEdit()
                        onCancelEdit: page.screen.cancelEdit()
                        onEditLastMessageRequested: page.screen.editLastMessage()
                        onPasteRequested: page.screen.paste()
                }
            }
        }
    }

    // Gives the application's return to the foreground to the screen.
    Connections {
        target: Qt.application
        function onStateChanged(state: int) {
            if (state === Qt.ApplicationActive)
                page.screen.resume()
        }
    }
    // The emoji panel belongs to the chat it was opened in, not the next one.
    Component.onDestruction: {
        if (App.emojiKeyboardCubit)
            App.emojiKeyboardCubit.setShowEmojiKeyboard(false)
        page.screen.aboutToLeave()
    }
}
