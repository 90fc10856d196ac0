pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Halvory

// The composer at the bottom of an open conversation: the banner of
// messages waiting to be quoted, the edit banner, the uploads, the field
// with its icons and the send button, the formatting toolbar and the emoji
// panel. It owns no message data: the text is the screen's (through
// `field`), uploads and edit state the holder's, and every action a signal.
Rectangle {
    id: root
    objectName: "messageInput"
    required property ConversationComposer conversation
    required property EmojiKeyboardCubit emojiKeyboard
    required property MessagesSelectCubit messagesSelect
    property bool isEditMode: false
    property string editingMessageContent: ""
    property bool isDropOver: false
    // Whether send and save-edit do something (the screen's submit rule).
    property bool canSend: false
    property bool canSubmitEdit: false
    // The screen's mention popup, which the arrow keys and Enter drive while it shows.
    property MentionSuggestions mentionPopup: null
    // Whether text changes feed the holder's mention popup.
    property bool followsMentions: true
    property bool showMdActions: false
    readonly property bool narrow: App.screenSize(Window.width) > 2
    readonly property alias field: field
    readonly property alias text: field.text

    signal send()
    signal submitEdit()
    signal cancelEdit()
    signal editLastMessageRequested()
    // The paste shortcut: the screen captures what the clipboard holds.
    signal pasteRequested()

    color: Theme.colors.surface
    radius: 12
    implicitHeight: column.implicitHeight + 12 + bottomSpace
    property real bottomSpace: narrow ? ((!emojiKeyboard.showEmojiKeyboard && field.activeFocus) ? 4 : 20) : 12
    Behavior on bottomSpace { NumberAnimation { duration: 100 } }

    ComposerController { id: rules }

    // The back keys close the mention popup alone (the typed "@" stays),
    // and leave edit mode before anything of the conversation.
    BackLayer {
        objectName: "mentionBackLayer"
        rank: BackLayer.Rank.popup
        active: root.conversation.showMentionPopup
        onBack: root.conversation.closeMentionPopup()
    }
    BackLayer {
        objectName: "editBackLayer"
        rank: BackLayer.Rank.editing
        active: root.isEditMode
        onBack: root.cancelEdit()
    }

    Component.onCompleted: field.forceActiveFocus()

    // Square bottom corners on narrow layouts.
    Rectangle {
        visible: root.narrow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.radius
        color: root.color
    }

    function popupHasRows(): bool {
        return mentionPopup !== null && conversation.showMentionPopup && mentionPopup.rowCount > 0
    }
    // The screen's submit hook: while the popup is open Enter chooses its
    // highlighted row, and with no row left it does nothing (a half-typed
    // mention is never sent).
    function interceptSubmit(): bool {
        if (mentionPopup === null || !conversation.showMentionPopup)
            return false
        if (mentionPopup.rowCount > 0)
            mentionPopup.selectFocused()
        return true
    }
    function setEdit(edit: composerEdit) {
        field.text = edit.text
        field.select(edit.caret, edit.caret)
    }
    // Replaces [from, to) as a user edit (undoable) and collapses the caret.
    function applyUserEdit(from: int, to: int, edit: composerEdit) {
        const start = Math.min(from, to) < 0 ? field.length : Math.min(from, to)
        const end = Math.min(from, to) < 0 ? field.length : Math.max(from, to)
        const replacement = edit.text.substring(start, edit.text.length - (field.length - end))
        rules.replaceRange(field.textDocument, start, end, replacement)
        field.select(edit.caret, edit.caret)
    }
    function insertNewLine() {
        applyUserEdit(field.selectionStart, field.selectionEnd,
                      rules.newLine(field.text, field.selectionStart, field.selectionEnd))
    }
    function insertMention(fullName: string) {
        setEdit(rules.mention(field.text, field.cursorPosition, fullName))
        field.forceActiveFocus()
    }
    // The toolbar's formats: the new text is set and the field refocused.
    function applyInlineFormat(prefix: string, suffix: string) {
        setEdit(rules.format(field.text, field.selectionStart, field.selectionEnd, prefix, suffix))
        field.forceActiveFocus()
    }
    function insertSpoiler() {
        setEdit(rules.spoiler(field.text, field.selectionStart, field.selectionEnd))
        field.forceActiveFocus()
    }
    function submit() {
        if (isEditMode) {
            if (canSubmitEdit)
                submitEdit()
        } else if (canSend) {
            send()
        }
    }

    Column {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 0

        // Messages waiting to be quoted.
        Item {
            objectName: "waitingBanner"
            width: parent.width
            height: visible ? 52 : 0
            visible: root.messagesSelect.selectedCount > 0
            Column {
                anchors.left: parent.left
                anchors.right: closeWaiting.left
                anchors.verticalCenter: parent.verticalCenter
                // One message: whom the answer goes to; several: how many
                // are quoted. Under it the first one's text.
                Text {
                    objectName: "waitingTitle"
                    width: parent.width
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    text: root.messagesSelect.selectedCount === 1
                          ? Texts.arg(Texts.tr.replyBanner.replyTo, { name: root.messagesSelect.firstSenderName })
                          : Texts.tr.replyBanner.quoting + " · "
                            + Texts.plural(Texts.tr.general.messagesCount, root.messagesSelect.selectedCount)
                    color: Theme.colors.primary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
                Text {
                    objectName: "waitingSnippet"
                    width: parent.width
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: root.messagesSelect.firstSnippet
                    color: Theme.colors.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
            TapEffectIcon {
                id: closeWaiting
                objectName: "waitingClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                padding: 6
                source: App.icon("close", Theme.colors.inactiveIcon)
                onTapped: root.messagesSelect.clearForwardMessages()
            }
        }

        // The message being edited.
        Item {
            id: editSlot
            objectName: "editBanner"
            width: parent.width
            clip: true
            height: root.isEditMode ? editBox.height + 8 : 0
            opacity: root.isEditMode ? 1 : 0
            visible: height > 0
            Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
            Behavior on opacity { NumberAnimation { duration: 200 } }
            Rectangle {
                id: editBox
                width: parent.width
                height: editColumn.height + 16
                radius: 12
                color: "transparent"
                border.width: 2
                border.color: Theme.colors.primary
                Column {
                    id: editColumn
                    x: 10
                    y: 8
                    width: parent.width - 20
                    spacing: 8
                    Item {
                        width: parent.width
                        height: 32
                        Image {
                            id: editIcon
                            anchors.verticalCenter: parent.verticalCenter
                            source: App.icon("edit_icon", Theme.colors.primary)
                            sourceSize.width: 20
                            sourceSize.height: 20
                        }
                        Text {
                            objectName: "editBannerText"
                            anchors.left: editIcon.right
                            anchors.leftMargin: 8
                            anchors.right: cancelEditButton.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: root.editingMessageContent.replace(/\n/g, " ")
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Theme.colors.primaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                        }
                        TapEffectIcon {
                            id: cancelEditButton
                            objectName: "cancelEditButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            padding: 4
                            source: App.icon("close", Theme.colors.inactiveIcon)
                            onTapped: root.cancelEdit()
                            ToolTip.visible: hovered
                            ToolTip.text: Texts.tr.cancelEditing
                        }
                    }
                    ListView {
                        objectName: "editingAttachmentRow"
                        width: parent.width
                        height: 96
                        visible: count > 0
                        orientation: ListView.Horizontal
                        spacing: 10
                        model: root.conversation.editingAttachments
                        delegate: EditingAttachmentTile {
                            required property string key
                            organizationBaseUrl: root.conversation.organizationBaseUrl
                            onDeleteRequested: root.conversation.removeEditingAttachment(key)
                        }
                    }
                }
            }
        }

        // Uploads of the message being written.
        Item {
            objectName: "uploadsRow"
            width: parent.width
            height: visible ? 100 : 0
            visible: uploadList.count > 0
            ListView {
                id: uploadList
                objectName: "uploadList"
                width: parent.width
                height: 92
                orientation: ListView.Horizontal
                spacing: 8
                leftMargin: 6
                rightMargin: 6
                clip: true
                model: root.conversation.uploads
                delegate: AttachmentTile {
                    organizationBaseUrl: root.conversation.organizationBaseUrl
                    onRemove: root.conversation.removeUploadedFile(localId)
                    onCancel: root.conversation.cancelUpload(localId)
                }
            }
        }

        // The field and the send button.
        Item {
            width: parent.width
            height: Math.max(fieldBox.height, 44)
            Rectangle {
                id: fieldBox
                objectName: "fieldBox"
                anchors.left: parent.left
                anchors.right: submitButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                height: scroller.height
                radius: 12
                color: Theme.colors.background

                ScrollView {
                    id: scroller
                    width: parent.width
                    height: Math.min(field.implicitHeight, field.topPadding + field.bottomPadding + 4 * metrics.height)
                    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
                    FontMetrics { id: metrics; font: field.font }
                    TextArea {
                        id: field
                        objectName: "messageField"
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        selectByMouse: true
                        persistentSelection: true
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        color: Theme.colors.primaryText
                        placeholderText: root.isDropOver ? "" : Texts.tr.input.messageHint
                        placeholderTextColor: Theme.colors.secondaryText
                        topPadding: 14
                        bottomPadding: 14
                        rightPadding: 46
                        leftPadding: root.narrow ? 48 : 78
                        background: null

                        onTextChanged: if (root.followsMentions) root.conversation.followMention(text, cursorPosition)
                        onCursorPositionChanged: if (root.followsMentions) root.conversation.followMention(text, cursorPosition)

                        Keys.onPressed: event => root.handleKey(event)

                        TapHandler {
                            acceptedButtons: Qt.LeftButton
                            onTapped: if (root.narrow) root.emojiKeyboard.setShowEmojiKeyboard(false)
                        }
                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: root.openContextMenu()
                        }
                    }
                }

                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    TapEffectIcon {
                        objectName: "formatToggle"
                        visible: !root.narrow
                        padding: 3
                        source: App.icon(root.showMdActions ? "bottom_panel_close" : "bottom_panel_open",
                                         Theme.colors.inactiveIcon)
                        onTapped: root.showMdActions = !root.showMdActions
                    }
                    AttachFilesButton {
                        padding: 3
                        onUploadFile: root.conversation.uploadFiles()
                        onUploadImage: root.conversation.uploadImages()
                    }
                }

                ToggleEmojiKeyboardButton {
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    emojiState: root.emojiKeyboard
                    field: root.field
                    narrow: root.narrow
                    panelOpen: emojiPanel.open
                }

                Rectangle {
                    objectName: "dropOverlay"
                    anchors.fill: parent
                    visible: root.isDropOver
                    radius: 12
                    color: Qt.alpha(Theme.colors.primary, 0.06)
                    Text {
                        anchors.centerIn: parent
                        text: Texts.tr.dropFilesToUpload
                        color: Theme.colors.primary
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
            }

            Rectangle {
                id: submitButton
                objectName: "_SubmitButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 12
                color: Theme.colors.primary
                Image {
                    anchors.centerIn: parent
                    source: root.isEditMode ? App.icon("edit_icon", Theme.colors.onPrimary)
                                            : App.icon("send", Theme.colors.onPrimary)
                    sourceSize.width: 24
                    sourceSize.height: root.isEditMode ? 24 : 20
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.submit()
                }
            }
        }

        // Formatting toolbar.
        Item {
            objectName: "formatToolbar"
            width: parent.width
            clip: true
            height: root.showMdActions ? 40 : 0
            opacity: root.showMdActions ? 1 : 0
            visible: height > 0
            Behavior on height { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
            Behavior on opacity { NumberAnimation { duration: 250 } }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 4
                spacing: 16
                TapEffectIcon {
                    objectName: "toolbarBold"
                    source: App.icon("format_bold", Theme.colors.onSurface)
                    onTapped: root.applyInlineFormat("**", "**")
                }
                TapEffectIcon {
                    objectName: "toolbarItalic"
                    source: App.icon("format_italic", Theme.colors.onSurface)
                    onTapped: root.applyInlineFormat("*", "*")
                }
                TapEffectIcon {
                    objectName: "toolbarStrikethrough"
                    source: App.icon("strikethrough_s", Theme.colors.onSurface)
                    onTapped: root.applyInlineFormat("~~", "~~")
                }
                TapEffectIcon {
                    objectName: "toolbarSpoiler"
                    source: App.icon("spoiler", Theme.colors.onSurface)
                    onTapped: root.insertSpoiler()
                }
            }
        }

        // Emoji panel, at the stored height while it is meant to be shown.
        // Narrow layouts give way to the on-screen keyboard: the field's
        // focus hides it there; a wide layout has no such keyboard, and its
        // field keeps the focus while the panel shows.
        Item {
            id: emojiPanel
            objectName: "emojiPanel"
            width: parent.width
            clip: true
            readonly property bool open: root.emojiKeyboard.showEmojiKeyboard && (!root.narrow || !field.activeFocus)
            property bool opened: false
            onOpenChanged: if (open) opened = true
            height: open ? root.emojiKeyboard.keyboardHeight : 0
            visible: height > 0
            Behavior on height { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
            // Made when the panel first opens, then kept with its category
            // and search (from its file: Qt 6.4's Loader refuses a bound
            // inline component).
            Loader {
                id: pickerSlot
                width: parent.width
                height: root.emojiKeyboard.keyboardHeight
                active: emojiPanel.open || emojiPanel.opened
                source: "../emoji/EmojiPicker.qml"
                onLoaded: (pickerSlot.item as EmojiPicker).searchEnabled = true
                Connections {
                    target: pickerSlot.item as EmojiPicker
                    function onEmojiPicked(name: string, unicode: string) {
                        root.applyUserEdit(field.selectionStart, field.selectionEnd,
                                           rules.paste(field.text, field.selectionStart, field.selectionEnd, unicode))
                        field.forceActiveFocus()
                    }
                }
            }
        }
    }

    // The field's menu, made on its first right click.
    property MessageInputContextMenu contextMenu: null
    function openContextMenu() {
        if (root.contextMenu === null)
            root.contextMenu = contextMenuComponent.createObject(root) as MessageInputContextMenu
        if (root.contextMenu !== null)
            root.contextMenu.popup()
    }
    Component {
        id: contextMenuComponent
        MessageInputContextMenu {
            onClosed: field.forceActiveFocus()
            onCopyRequested: field.copy()
            onCutRequested: field.cut()
            onPasteRequested: field.paste()
            onFormatRequested: marker => root.applyUserEdit(field.selectionStart, field.selectionEnd,
                rules.format(field.text, field.selectionStart, field.selectionEnd, marker, marker))
            onSpoilerRequested: root.applyUserEdit(field.selectionStart, field.selectionEnd,
                rules.spoiler(field.text, field.selectionStart, field.selectionEnd))
        }
    }

    function handleKey(event: KeyEvent) {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            if (event.modifiers & Qt.ShiftModifier)
                insertNewLine()
            else if (!interceptSubmit())
                submit()
            field.forceActiveFocus()
        } else if (event.matches(StandardKey.Paste)) {
            event.accepted = true
            pasteRequested()
        } else if (!App.isPlainKey(event.modifiers)) {
            // Shift or Control with an arrow: no intent, the field's own keys.
            return
        } else if (event.key === Qt.Key_Up) {
            if (popupHasRows()) {
                event.accepted = true
                mentionPopup.movePrevious()
            } else if (!conversation.showMentionPopup && field.length === 0) {
                event.accepted = true
                editLastMessageRequested()
            }
        } else if (event.key === Qt.Key_Down) {
            if (popupHasRows()) {
                event.accepted = true
                mentionPopup.moveNext()
            }
        }
    }
}
