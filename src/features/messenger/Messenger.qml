pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The messenger branch's page: a search field over the chat list. It starts
// the chat list's loads when first shown and starts them afresh when the
// selected organization changes.
Page {
    id: page
    objectName: "messengerPage"
    property string routeName
    readonly property MessengerCubit holder: App.messengerCubit
    // The organization whose chats the page shows.
    property double organizationId: -1

    background: Rectangle { color: Theme.colors.scaffoldBackground }

    Component.onCompleted: {
        // The field starts empty, and so does the search.
        holder.searchChats("")
        follow()
    }

    // Loads once the selected organization is signed in; the holder loads
    // each organization once and starts afresh on a switch.
    function follow() {
        if (!App.isAuthorized)
            return
        if (App.selectedOrganizationId !== organizationId) {
            organizationId = App.selectedOrganizationId
            searchField.text = ""
        }
        holder.loadChatList()
    }

    Connections {
        target: App
        function onOrganizationsChanged() { page.follow() }
        function onAuthorizationChanged() { page.follow() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ThemedTextField {
            id: searchField
            objectName: "chatSearchField"
            Layout.fillWidth: true
            Layout.maximumWidth: 315
            Layout.margins: 8
            placeholderText: Texts.tr.search
            onTextChanged: page.holder.searchChats(text)
        }

        ListView {
            id: chatList
            objectName: "chatList"
            Layout.fillWidth: true
            Layout.maximumWidth: 331
            Layout.fillHeight: true
            clip: true
            model: page.holder.chatList
            delegate: ChatListEntry {
                width: chatList.width
                rows: page.holder.chatList
            }

            Label {
                objectName: "chatListEmpty"
                anchors.centerIn: parent
                visible: chatList.count === 0
                text: Texts.tr.folders.folderIsEmpty
                color: Theme.colors.secondaryText
                font.family: Theme.fontFamily
            }
        }
    }
}
