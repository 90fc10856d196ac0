pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Halvory

// The messenger branch's page: the messenger screen. It starts the chat
// list's loads when first shown and starts them afresh when the selected
// organization changes (the search empties then).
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
            messengerView.clearSearch()
        }
        holder.loadChatList()
    }

    Connections {
        target: App
        function onOrganizationsChanged() { page.follow() }
        function onAuthorizationChanged() { page.follow() }
    }

    MessengerView {
        id: messengerView
        anchors.fill: parent
    }
}
