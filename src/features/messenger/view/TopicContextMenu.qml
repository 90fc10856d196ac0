pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The wide layout's topic rows' menu; like the chat menu, this item is the
// one slot the topic rows share. Muting keeps the menu open until the
// server has answered, then closes it (also after a failure).
Item {
    id: host
    property MessengerCubit messenger: App.messengerCubit
    property MuteCubit mute: App.muteCubit
    property Item current: null
    property double openedOrganizationId: -1
    // The open menu's mute request runs; its end closes the menu.
    property bool muting: false

    function openFor(anchor: Item, x: real, y: real, chatId: real, topicName: string) {
        closeNow()
        muting = false
        const root = host.Window.window ? host.Window.window.contentItem : null
        if (!anchor || !root || root.width <= 0)
            return
        actions.load(chatId, topicName)
        if (!actions.hasChat)
            return
        const point = anchor.mapToItem(root, x, y)
        const width = placer.topicMenuWidth(Math.max(widthProbe.advanceWidth, muteProbe.advanceWidth,
                                                     titleProbe.advanceWidth - 32), root.width)
        const place = placer.topicMenu(point.x, point.y, root.width, root.height, width)
        openedOrganizationId = App.selectedOrganizationId
        current = overlayComponent.createObject(root, {
            menuWidth: width,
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

    // The widths of the entries' texts in their styles, and of the title
    // line (whose padding is 32 px less than an entry's icon and spacing).
    TextMetrics {
        id: widthProbe
        text: Texts.tr.readAllMessages
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.Medium
    }
    TextMetrics {
        id: muteProbe
        text: actions.topicMuted ? Texts.tr.topicItem.unmuteTopic : Texts.tr.topicItem.muteTopic
        font: widthProbe.font
    }
    TextMetrics {
        id: titleProbe
        text: actions.chatTitle + " › " + actions.topicName
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    PopupPlacer { id: placer }
    RowMenuActions {
        id: actions
        messenger: host.messenger
        mute: host.mute
        onFailed: message => snackBar.showMessage(message)
        onFinished: {
            const overlay = host.current as AnimatedOverlay
            if (overlay && host.muting)
                overlay.close()
            host.muting = false
        }
    }
    Connections {
        target: App
        function onSelectedOrganizationIdChanged() {
            if (host.current && App.selectedOrganizationId !== host.openedOrganizationId)
                host.closeNow()
        }
    }

    ErrorSnackBar {
        id: snackBar
        parent: Overlay.overlay
    }

    Component {
        id: overlayComponent
        AnimatedOverlay {
            id: overlay
            objectName: "topicContextMenu"
            property real menuWidth: 44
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
                    width: overlay.menuWidth
                    topPadding: 8
                    bottomPadding: 8
                    spacing: 4
                    RowMenuTitle {
                        width: parent.width
                        text: actions.chatTitle + " › " + actions.topicName
                    }
                    RowMenuEntry {
                        objectName: "topicReadAllEntry"
                        width: parent.width
                        iconName: "read_receipt"
                        label: Texts.tr.readAllMessages
                        onClicked: {
                            overlay.close()
                            actions.readAll()
                        }
                    }
                    RowMenuEntry {
                        objectName: "topicMuteEntry"
                        width: parent.width
                        enabled: !actions.busy
                        iconName: "notif"
                        label: actions.topicMuted ? Texts.tr.topicItem.unmuteTopic : Texts.tr.topicItem.muteTopic
                        onClicked: {
                            host.muting = true
                            actions.toggleTopicMute()
                        }
                    }
                }
            }
        }
    }
}
