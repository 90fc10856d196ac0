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

        // ---- folders: the folder strip (a tap selects the folder, its pins lead)
        ListView {
            id: folderStrip
            objectName: "folderStrip"
            Layout.fillWidth: true
            Layout.maximumWidth: 331
            Layout.preferredHeight: 36
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.bottomMargin: 4
            orientation: ListView.Horizontal
            spacing: 6
            clip: true
            visible: count > 0
            model: page.holder.folderList
            delegate: Rectangle {
                id: folderChip
                required property int index
                required property string title
                required property int unreadCount
                required property bool selected
                required property bool system
                objectName: "folderChip_" + index
                height: 32
                width: chipContent.implicitWidth + 24
                radius: 16
                color: selected ? Theme.colors.primaryContainer : Theme.colors.inputFill
                border.width: selected ? 1 : 0
                border.color: Theme.colors.primary
                Row {
                    id: chipContent
                    anchors.centerIn: parent
                    spacing: 6
                    Label {
                        objectName: "folderTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: folderChip.system ? Texts.tr.folders.all : folderChip.title
                        color: folderChip.selected ? Theme.colors.onPrimaryContainer : Theme.colors.primaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: folderChip.selected ? Font.DemiBold : Font.Normal
                    }
                    UnreadBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        count: folderChip.unreadCount
                    }
                }
                TapHandler {
                    onTapped: page.holder.chooseFolder(folderChip.index)
                }
            }
        }
        // ---- end of the folder strip

        ListView {
            id: chatList
            objectName: "chatList"
            Layout.fillWidth: true
            Layout.maximumWidth: 331
            Layout.fillHeight: true
            clip: true
            model: page.holder.chatList
            delegate: ChatListEntry {
                id: chatEntry
                width: chatList.width
                rows: page.holder.chatList
                // A tapped channel shows its topics beside the list.
                TapHandler {
                    enabled: chatEntry.isChat
                    onTapped: page.holder.openChatTopics(chatEntry.chatId)
                }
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

    // ---- topics: the topics of the tapped channel, beside the list
    Rectangle {
        id: topicsPanel
        objectName: "topicsPanel"
        readonly property TopicListModel topics: page.holder.topicList
        x: 339
        y: 8
        width: Math.min(300, page.width - x - 8)
        height: Math.min(page.height - 16, topicsHeader.height + topicsView.contentHeight + 16)
        visible: topics.shown && width > 0
        radius: 12
        color: Theme.colors.cardBackground
        border.width: 1
        border.color: Theme.colors.divider

        Label {
            id: topicsHeader
            objectName: "topicsChannelTitle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            text: "# " + topicsPanel.topics.channelTitle
            elide: Text.ElideRight
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }

        ListView {
            id: topicsView
            objectName: "topicList"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: topicsHeader.bottom
            anchors.bottom: parent.bottom
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            clip: true
            model: topicsPanel.topics
            delegate: Item {
                id: topicRow
                required property int index
                required property string name
                required property int unreadCount
                required property bool muted
                objectName: "topicRow_" + index
                width: topicsView.width
                height: 36
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 6
                    Label {
                        objectName: "topicName"
                        Layout.fillWidth: true
                        text: topicRow.name
                        elide: Text.ElideRight
                        color: topicRow.muted ? Theme.colors.secondaryText : Theme.colors.primaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                    Image {
                        objectName: "topicMutedMark"
                        visible: topicRow.muted
                        source: App.icon("visibility_off", Theme.colors.secondaryText)
                        sourceSize.width: 16
                        sourceSize.height: 16
                    }
                    UnreadBadge {
                        count: topicRow.unreadCount
                        muted: topicRow.muted
                    }
                }
            }
        }
    }
    // ---- end of the topics panel
}
