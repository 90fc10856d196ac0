import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Lets the user tick several users, then opens a new, empty group chat of
// them and the own user; nothing is sent. The choice outlives the search.
MessengerDialog {
    id: dialog
    objectName: "createGroupChatDialog"
    readonly property DirectMessagesCubit users: App.dialogHolders.directMessages(dialog)

    width: Math.min(500, (parent ? parent.width : 500) - 32)
    height: Math.min(560, (parent ? parent.height : 560) - 32)
    padding: 20

    onOpened: searchField.forceActiveFocus()

    function create() {
        if (picker.chosenCount === 0)
            return
        const members = picker.groupMembers(App.dialogHolders.ownUserId())
        const layout = dialog.layout
        dialog.close()
        App.conversationOpener.openChat(layout, -1, members, false)
    }

    readonly property UserPickerModel pickerModel: UserPickerModel {
        id: picker
        holder: dialog.users
        choosing: true
    }

    contentItem: ColumnLayout {
        spacing: 12
        DialogTitle {
            Layout.fillWidth: true
            text: Texts.tr.groupChat.createDialog.title
        }
        SearchField {
            id: searchField
            objectName: "userSearchField"
            Layout.fillWidth: true
            placeholderText: Texts.tr.groupChat.createDialog.searchUsers
            onTextChanged: picker.search(text)
        }
        UserPickerList {
            Layout.fillWidth: true
            Layout.fillHeight: true
            picker: picker
            emptyText: Texts.tr.groupChat.createDialog.noUsersFound
            onUserTapped: userId => picker.toggle(userId)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            ThemedOutlinedButton {
                objectName: "groupCancelButton"
                text: Texts.tr.groupChat.createDialog.cancel
                onClicked: dialog.close()
            }
            PendingButton {
                objectName: "groupCreateButton"
                text: Texts.tr.groupChat.createDialog.create
                actionEnabled: picker.chosenCount > 0
                onClicked: dialog.create()
            }
        }
    }
}
