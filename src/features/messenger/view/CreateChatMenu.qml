pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The create-chat popup of the messenger app bar: start a direct chat,
// create a channel or a group chat. At most one is open; a row removes the
// popup before its dialog shows. The rows wait for the own user: a chat
// created before it is known would lack the own id.
Item {
    id: host
    property Item current: null
    property double openedOrganizationId: -1
    // The screen may bind the messenger's own user here.
    property bool ownUserKnown: App.ownFullName !== ""

    signal startChatRequested()
    signal createChannelRequested()
    signal createGroupChatRequested()

    // Opens at the pointer: (x, y) in the anchor's coordinates.
    function openAtPoint(anchor: Item, x: real, y: real) {
        closeNow()
        const root = host.Window.window ? host.Window.window.contentItem : null
        if (!anchor || !root || root.width <= 0)
            return
        openIn(root, anchor.mapToItem(root, x, y))
    }

    function openIn(root: Item, point: point) {
        const place = placer.createChatMenu(point.x, point.y, root.width, root.height)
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
            current.visible = false
            current.destroy()
        }
        current = null
    }

    PopupPlacer { id: placer }
    Connections {
        target: App
        function onSelectedOrganizationIdChanged() {
            if (host.current && App.selectedOrganizationId !== host.openedOrganizationId)
                host.closeNow()
        }
    }

    component CreateChatItem: ItemDelegate {
        id: item
        property string iconName
        property real iconWidth: 20
        width: placer.createChatMenuWidth()
        implicitHeight: 40
        leftPadding: 12
        rightPadding: 12
        enabled: host.ownUserKnown
        font.family: Theme.fontFamily
        contentItem: Row {
            spacing: 12
            // The widest icon's slot for every row: the texts line up.
            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 25
                height: 20
                Image {
                    anchors.centerIn: parent
                    width: item.iconWidth
                    height: 20
                    fillMode: Image.PreserveAspectFit
                    sourceSize.width: item.iconWidth
                    sourceSize.height: 20
                    source: App.icon(item.iconName, Theme.colors.inactiveIcon)
                }
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: item.text
                color: Theme.colors.primaryText
                font.family: Theme.fontFamily
            }
        }
    }

    Component {
        id: overlayComponent
        AnimatedOverlay {
            id: overlay
            objectName: "createChatMenu"
            onClosed: {
                if (host.current === overlay)
                    host.current = null
                overlay.destroy()
            }
            Item {
                width: rows.width
                height: rows.height
                Column {
                    id: rows
                    topPadding: 4
                    bottomPadding: 4
                    CreateChatItem {
                        objectName: "startChatRow"
                        iconName: "person_add"
                        text: Texts.tr.messengerView.createChatMenu.startChat
                        onClicked: {
                            host.closeNow()
                            host.startChatRequested()
                        }
                    }
                    CreateChatItem {
                        objectName: "createChannelRow"
                        iconName: "campaign"
                        text: Texts.tr.messengerView.createChatMenu.createChannel
                        onClicked: {
                            host.closeNow()
                            host.createChannelRequested()
                        }
                    }
                    CreateChatItem {
                        objectName: "createGroupChatRow"
                        iconName: "group"
                        iconWidth: 25
                        text: Texts.tr.messengerView.createChatMenu.createGroupChat
                        onClicked: {
                            host.closeNow()
                            host.createGroupChatRequested()
                        }
                    }
                }
            }
        }
    }
}
