pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The chat rows' menu. This item is the one slot all chat rows share:
// opening a menu removes the open one at once. It closes itself when the
// selected organization changes (its actions would reach the other server
// with this one's ids).
Item {
    id: host
    property MessengerCubit messenger: App.messengerCubit
    property MuteCubit mute: App.muteCubit
    // Pinning goes through the row's list, which shows its spinner meanwhile.
    property ChatListModel chatList: messenger ? messenger.chatList : null
    // The open menu's overlay, if any.
    property Item current: null
    property double openedOrganizationId: -1

    // Add to folder: the select-folders dialog for the chat.
    signal addToFolderRequested(double chatId, string chatTitle)

    function openFor(anchor: Item, x: real, y: real, chatId: real) {
        closeNow()
        const root = host.Window.window ? host.Window.window.contentItem : null
        if (!anchor || !root || root.width <= 0)
            return
        actions.load(chatId, "")
        if (!actions.hasChat)
            return
        const point = anchor.mapToItem(root, x, y)
        const place = placer.chatMenu(point.x, point.y, root.width, root.height, actions.isChannel)
        openedOrganizationId = App.selectedOrganizationId
        current = overlayComponent.createObject(root, {
            leftOffset: place.left,
            topOffset: place.opensDown ? place.top : NaN,
            bottomOffset: place.opensDown ? NaN : place.bottomDistance,
            scaleOrigin: Qt.point(0, place.opensDown ? 0 : 1)
        })
    }

    // The menu goes with the screen that opened it.
    Component.onDestruction: closeNow()

    function closeNow() {
        if (current) {
            // Gone at once: the destruction itself waits for the event loop.
            current.visible = false
            current.destroy()
        }
        current = null
    }

    function closeAnimated() {
        const overlay = current as AnimatedOverlay
        if (overlay)
            overlay.close()
    }

    PopupPlacer { id: placer }
    RowMenuActions {
        id: actions
        messenger: host.messenger
        mute: host.mute
        onFailed: message => snackBar.showMessage(message)
    }
    Connections {
        target: App
        function onSelectedOrganizationIdChanged() {
            if (host.current && App.selectedOrganizationId !== host.openedOrganizationId)
                host.closeNow()
            if (host.topicDialog && App.selectedOrganizationId !== host.openedOrganizationId)
                host.topicDialog.close()
        }
    }

    ErrorSnackBar {
        id: snackBar
        parent: Overlay.overlay
    }

    // The open create-topic dialog, if any.
    property CreateTopicDialog topicDialog: null

    function openTopicDialog(channelId: real, channelTitle: string) {
        topicDialog = topicDialogComponent.createObject(host, { channelId: channelId, channelTitle: channelTitle }) as CreateTopicDialog
        if (topicDialog)
            topicDialog.open()
    }

    Component {
        id: topicDialogComponent
        CreateTopicDialog {
            id: dialog
            onClosed: {
                if (host.topicDialog === dialog)
                    host.topicDialog = null
                dialog.destroy()
            }
        }
    }

    Component {
        id: overlayComponent
        AnimatedOverlay {
            id: overlay
            objectName: "chatContextMenu"
            onClosed: {
                if (host.current === overlay)
                    host.current = null
                overlay.destroy()
            }
            Item {
                width: menuColumn.width
                height: menuColumn.height
                Column {
                    id: menuColumn
                    width: placer.chatMenuWidth()
                    topPadding: 8
                    bottomPadding: 8
                    spacing: 4
                    RowMenuTitle {
                        width: parent.width
                        text: actions.chatTitle
                    }
                    RowMenuEntry {
                        objectName: "addToFolderEntry"
                        width: parent.width
                        iconName: "folder"
                        label: Texts.tr.folders.addToFolder
                        onClicked: {
                            const chatId = actions.chatId
                            const chatTitle = actions.chatTitle
                            overlay.close()
                            host.addToFolderRequested(chatId, chatTitle)
                        }
                    }
                    RowMenuEntry {
                        objectName: "pinEntry"
                        width: parent.width
                        iconName: "pinned"
                        label: actions.isPinned ? Texts.tr.chat.unpinChat : Texts.tr.chat.pinChat
                        onClicked: {
                            const chatId = actions.chatId
                            overlay.close()
                            if (host.chatList)
                                host.chatList.togglePin(chatId)
                        }
                    }
                    RowMenuEntry {
                        objectName: "muteChannelEntry"
                        width: parent.width
                        visible: actions.isChannel
                        iconName: actions.isMuted ? "volume_up" : "notif"
                        label: actions.isMuted ? Texts.tr.channel.unmuteChannel : Texts.tr.channel.muteChannel
                        onClicked: {
                            overlay.close()
                            actions.toggleChannelMute()
                        }
                    }
                    RowMenuEntry {
                        objectName: "readAllEntry"
                        width: parent.width
                        iconName: "read_receipt"
                        label: Texts.tr.readAllMessages
                        onClicked: {
                            overlay.close()
                            actions.readAll()
                        }
                    }
                    RowMenuEntry {
                        objectName: "createTopicEntry"
                        width: parent.width
                        visible: actions.isChannel
                        iconName: "all_chats"
                        label: Texts.tr.topic.createTopic
                        onClicked: {
                            // Gone before the dialog shows.
                            const channelId = actions.channelId
                            const channelTitle = actions.chatTitle
                            host.closeNow()
                            host.openTopicDialog(channelId, channelTitle)
                        }
                    }
                }
            }
        }
    }
}
