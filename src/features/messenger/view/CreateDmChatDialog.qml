import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Opens a direct chat with one user picked from the organization's users:
// a new, empty chat of that user and the own user; nothing is sent.
MessengerDialog {
    id: dialog
    objectName: "createDmChatDialog"
    readonly property DirectMessagesCubit users: App.dialogHolders.directMessages(dialog)

    width: Math.min(500, (parent ? parent.width : 500) - 32)
    height: Math.min(560, (parent ? parent.height : 560) - 32)
    padding: 20

    onOpened: searchField.forceActiveFocus()

    function openWith(userId: double) {
        const members = picker.directMembers(userId, App.dialogHolders.ownUserId())
        const layout = dialog.layout
        dialog.close()
        App.conversationOpener.openChat(layout, -1, members, false)
    }

    readonly property UserPickerModel pickerModel: UserPickerModel {
        id: picker
        holder: dialog.users
    }

    contentItem: ColumnLayout {
        spacing: 12
        DialogTitle {
            Layout.fillWidth: true
            text: Texts.tr.directMessage.createDialog.title
        }
        SearchField {
            id: searchField
            objectName: "userSearchField"
            Layout.fillWidth: true
            placeholderText: Texts.tr.directMessage.createDialog.searchUsers
            onTextChanged: picker.search(text)
        }
        UserPickerList {
            Layout.fillWidth: true
            Layout.fillHeight: true
            picker: picker
            emptyText: Texts.tr.directMessage.createDialog.noUsersFound
            onUserTapped: userId => dialog.openWith(userId)
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            ThemedOutlinedButton {
                objectName: "dmCancelButton"
                text: Texts.tr.directMessage.createDialog.cancel
                onClicked: dialog.close()
            }
        }
    }
}
