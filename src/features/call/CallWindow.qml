pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Halvory

// The floating call window over the whole shell: a barrier that blocks the
// app while the window is shown, and the card with its header (drag handle
// and buttons), the meeting and the resize handle. Minimized, the card
// shrinks onto the active-call panel (or a point), turns transparent and
// takes no input, while the meeting keeps running.
Item {
    id: root
    objectName: "callWindow"

    required property CallCubit cubit
    readonly property bool minimized: cubit.isMinimized
    readonly property bool fullscreen: cubit.isFullscreen
    readonly property alias layout: geometry
    readonly property int moveMs: 200

    // The panel reports window coordinates; the card lives in ours.
    function dockInArea() {
        const r = cubit.dockRect
        const origin = root.mapToItem(null, 0, 0)
        return Qt.rect(r.x - origin.x, r.y - origin.y, r.width, r.height)
    }

    CallWindowLayout {
        id: geometry
        areaWidth: root.width
        areaHeight: root.height
        minimized: root.minimized
        fullscreen: root.fullscreen
        hasDockRect: root.cubit.hasDockRect
        dockRect: root.cubit.hasDockRect ? root.dockInArea() : Qt.rect(0, 0, 0, 0)
    }

    Rectangle {
        objectName: "callWindowBarrier"
        anchors.fill: parent
        visible: !root.minimized
        color: Qt.rgba(0, 0, 0, 0.25)
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        id: card
        objectName: "callWindowCard"
        x: geometry.shown.x
        y: geometry.shown.y
        width: geometry.shown.width
        height: geometry.shown.height
        radius: 12
        color: Theme.colors.surface
        border.color: Theme.colors.divider
        clip: true
        opacity: root.minimized ? 0 : 1
        enabled: !root.minimized
        Behavior on x { NumberAnimation { duration: root.moveMs; easing.type: Easing.OutCubic } }
        Behavior on y { NumberAnimation { duration: root.moveMs; easing.type: Easing.OutCubic } }
        Behavior on width { NumberAnimation { duration: root.moveMs; easing.type: Easing.OutCubic } }
        Behavior on height { NumberAnimation { duration: root.moveMs; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: root.moveMs } }

        Rectangle {
            id: header
            objectName: "callWindowHeader"
            width: parent.width
            height: 52
            color: Theme.colors.surfaceContainerHighest
            radius: 12

            // Only the card's top corners are round: the header's lower ones
            // would show the card's colour above the divider.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                color: parent.color
            }

            MouseArea {
                id: dragArea
                objectName: "callWindowDragArea"
                anchors.fill: parent
                property point last
                enabled: !root.fullscreen
                onPressed: mouse => last = mapToItem(root, mouse.x, mouse.y)
                onPositionChanged: mouse => {
                    const now = mapToItem(root, mouse.x, mouse.y)
                    geometry.drag(now.x - last.x, now.y - last.y)
                    last = now
                }
            }

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.top: parent.top
                anchors.topMargin: 10
                height: 42
                spacing: 8
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: App.icon("call", Theme.colors.primary)
                    sourceSize.width: 18
                    sourceSize.height: 18
                }
                Label {
                    objectName: "callWindowTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.tr.call.call
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Medium
                    color: Theme.colors.onSurface
                }
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.top: parent.top
                anchors.topMargin: 10
                height: 42
                CallWindowButton {
                    objectName: root.minimized ? "callRestoreButton" : "callMinimizeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: root.minimized ? "restore_window" : "minimize"
                    tip: root.minimized ? Texts.tr.call.restore : Texts.tr.call.minimize
                    onClicked: root.minimized ? root.cubit.restoreCall() : root.cubit.minimizeCall()
                }
                CallWindowButton {
                    objectName: "callFullscreenButton"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: root.fullscreen ? "fullscreen_exit" : "fullscreen"
                    tip: root.fullscreen ? Texts.tr.call.exitFullscreen : Texts.tr.call.fullscreen
                    onClicked: root.cubit.toggleFullscreen()
                }
                CallWindowButton {
                    objectName: "callCloseButton"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "close"
                    tip: Texts.tr.general.close
                    onClicked: root.cubit.closeCall()
                }
            }
        }

        Rectangle {
            id: divider
            y: header.height
            width: parent.width
            height: 1
            color: Theme.colors.divider
        }

        Item {
            objectName: "callMeetingArea"
            y: divider.y + 1
            width: parent.width
            height: Math.max(0, card.height - 52 - 1)
            clip: true
            opacity: root.minimized ? 0 : 1
            enabled: !root.minimized
            CallWebView {
                anchors.fill: parent
                meetUrl: root.cubit.meetUrl
            }
        }
    }

    Item {
        id: handle
        objectName: "callResizeHandle"
        visible: !root.minimized && !root.fullscreen
        width: 18 + 24
        height: 18 + 24
        x: card.x + card.width - width
        y: card.y + card.height - height
        // On a backdrop of its own: the meeting page under it may be dark.
        Rectangle {
            anchors.centerIn: parent
            width: 28
            height: 28
            radius: 14
            color: Theme.colors.surface
            opacity: 0.9
        }
        Image {
            anchors.centerIn: parent
            source: App.icon("open_in_full", Theme.colors.onSurface)
            sourceSize.width: 18
            sourceSize.height: 18
            rotation: 90
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.SizeFDiagCursor
            property point last
            onPressed: mouse => last = mapToItem(root, mouse.x, mouse.y)
            onPositionChanged: mouse => {
                const now = mapToItem(root, mouse.x, mouse.y)
                geometry.resize(now.x - last.x, now.y - last.y)
                last = now
            }
        }
    }
}
