import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Creates a channel: its name, an optional description, two flags and the
// chosen subscribers (the own user always joins). A taken name shows under
// the name field, another refusal under the list, each until the next
// "Create". On success the chat list takes the channel in from its notice;
// the dialog closes and opens it.
MessengerDialog {
    id: dialog
    objectName: "createChannelDialog"
    readonly property DirectMessagesCubit users: App.dialogHolders.directMessages(dialog)
    readonly property CreateChatCubit creation: App.dialogHolders.createChat(dialog)
    // The organization's limits when the dialog opens; below 0: none known.
    readonly property double maxNameLength: App.dialogHolders.maxChannelNameLength()
    readonly property double maxDescriptionLength: App.dialogHolders.maxChannelDescriptionLength()
    // A field shows its check once edited, or after "Create".
    property bool nameChecked: false
    property bool descriptionChecked: false
    readonly property string nameError: checks.channelNameError(nameField.text, maxNameLength)
    readonly property string descriptionError: checks.channelDescriptionError(descriptionField.text,
                                                                              maxDescriptionLength)

    width: Math.min(500, (parent ? parent.width : 500) - 32)
    height: wideLayout ? Math.min(900, (parent ? parent.height : 900) - 32)
                       : (parent ? parent.height : 900) - 32
    padding: 20

    onOpened: nameField.forceActiveFocus()

    function submit() {
        nameChecked = true
        descriptionChecked = true
        if (nameError !== "" || descriptionError !== "" || !creation || creation.isPending)
            return
        actions.submit(nameField.text, descriptionField.text, announceBox.checked, inviteOnlyBox.checked,
                       App.dialogHolders.ownUserId())
    }

    DialogChecks { id: checks }
    readonly property UserPickerModel pickerModel: UserPickerModel {
        id: picker
        holder: dialog.users
        choosing: true
    }
    CreateChannelActions {
        id: actions
        createChat: dialog.creation
        messenger: App.messengerCubit
        picker: picker
        onCreated: channelId => {
            const layout = dialog.layout
            dialog.close()
            App.conversationOpener.openChannel(layout, channelId, null, false)
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        DialogTitle {
            Layout.fillWidth: true
            text: Texts.tr.channel.createDialog.title
        }

        ScrollView {
            id: form
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            // Wide: the list takes the room left and the form stays put.
            ScrollBar.vertical.policy: dialog.wideLayout ? ScrollBar.AlwaysOff : ScrollBar.AsNeeded

            ColumnLayout {
                width: form.availableWidth
                height: dialog.wideLayout ? form.availableHeight : implicitHeight
                spacing: 6

                FormLabel { text: Texts.tr.channel.createDialog.nameLabel }
                ThemedTextField {
                    id: nameField
                    objectName: "channelNameField"
                    Layout.fillWidth: true
                    placeholderText: Texts.tr.channel.createDialog.nameHint
                    onTextEdited: dialog.nameChecked = true
                }
                ErrorLine {
                    objectName: "channelNameError"
                    text: dialog.creation && dialog.creation.isAlreadyExistError
                          ? Texts.tr.channel.createDialog.nameExists
                          : (dialog.nameChecked ? dialog.nameError : "")
                }
                FormLabel { text: Texts.tr.channel.createDialog.descriptionLabel }
                ScrollView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(Math.max(descriptionField.implicitHeight, 64), 84)
                    TextArea {
                        id: descriptionField
                        objectName: "channelDescriptionField"
                        placeholderText: Texts.tr.channel.createDialog.descriptionHint
                        wrapMode: TextEdit.Wrap
                        font.family: Theme.fontFamily
                        color: Theme.colors.primaryText
                        onTextChanged: if (activeFocus) dialog.descriptionChecked = true
                    }
                }
                ErrorLine {
                    objectName: "channelDescriptionError"
                    text: dialog.descriptionChecked ? dialog.descriptionError : ""
                }
                CheckBox {
                    id: announceBox
                    objectName: "announceBox"
                    text: Texts.tr.channel.createDialog.announce
                    font.family: Theme.fontFamily
                    padding: 0
                }
                CheckBox {
                    id: inviteOnlyBox
                    objectName: "inviteOnlyBox"
                    text: Texts.tr.channel.createDialog.inviteOnly
                    font.family: Theme.fontFamily
                    padding: 0
                }
                SearchField {
                    objectName: "userSearchField"
                    Layout.fillWidth: true
                    placeholderText: Texts.tr.groupChat.createDialog.searchUsers
                    onTextChanged: picker.search(text)
                }
                UserPickerList {
                    Layout.fillWidth: true
                    Layout.fillHeight: dialog.wideLayout
                    Layout.minimumHeight: 120
                    Layout.maximumHeight: dialog.wideLayout ? 500 : 300
                    Layout.preferredHeight: dialog.wideLayout ? 500 : 300
                    picker: picker
                    emptyText: Texts.tr.groupChat.createDialog.noUsersFound
                    onUserTapped: userId => picker.toggle(userId)
                }
                ErrorLine {
                    objectName: "channelServerError"
                    text: dialog.creation ? dialog.creation.errorMessage : ""
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            ThemedOutlinedButton {
                objectName: "channelCancelButton"
                text: Texts.tr.groupChat.createDialog.cancel
                onClicked: dialog.close()
            }
            PendingButton {
                objectName: "channelCreateButton"
                text: Texts.tr.groupChat.createDialog.create
                pending: dialog.creation !== null && dialog.creation.isPending
                actionEnabled: dialog.nameError === "" && dialog.descriptionError === ""
                onClicked: dialog.submit()
            }
        }
    }

    component ErrorLine: Label {
        Layout.fillWidth: true
        visible: text !== ""
        wrapMode: Text.Wrap
        color: Theme.colors.error
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
}
