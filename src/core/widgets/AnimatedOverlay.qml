import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Halvory

// A full-window layer with a card that scales and fades in over 160 ms; a
// tap or right-button press outside the card closes it after the reverse
// animation (and still reaches what lies beneath), a tap inside does not.
// While open it holds the keys, and it is the first thing the back keys
// close; the focus then goes back where it was. The card stays inside the
// window whatever its offsets ask: moved in from an edge, and its content
// sized by `maxCardWidth` and `maxCardHeight`.
Item {
    id: overlay
    anchors.fill: parent
    property real leftOffset: NaN
    property real topOffset: NaN
    property real rightOffset: NaN
    property real bottomOffset: NaN
    property point scaleOrigin: Qt.point(0, 0)
    readonly property real edgeMargin: 8
    readonly property real maxCardWidth: Math.max(0, width - 2 * edgeMargin)
    readonly property real maxCardHeight: Math.max(0, height - 2 * edgeMargin)
    // A position on one axis moved in so that `size` fits inside `room`.
    function inside(position: real, size: real, room: real): real {
        return Math.max(edgeMargin, Math.min(position, room - size - edgeMargin))
    }
    default property alias content: card.data
    property real progress: 0
    signal closed()

    property Item focusBefore: null
    Component.onCompleted: {
        focusBefore = Window.activeFocusItem
        forceActiveFocus()
        opening.start()
    }
    BackLayer {
        rank: BackLayer.Rank.popup
        active: overlay.visible && !closing.running
        onBack: overlay.close()
    }
    function giveFocusBack() {
        const before = overlay.focusBefore
        overlay.focusBefore = null
        if (before !== null && before.visible && (overlay.activeFocus || !Window.activeFocusItem || Window.activeFocusItem === Window.contentItem))
            before.forceActiveFocus()
    }
    onVisibleChanged: if (!visible) giveFocusBack()
    Component.onDestruction: giveFocusBack()

    function close() {
        if (!closing.running)
            closing.start()
    }

    NumberAnimation { id: opening; target: overlay; property: "progress"; to: 1; duration: 160 }
    NumberAnimation {
        id: closing
        target: overlay; property: "progress"; to: 0; duration: 160
        onFinished: {
            overlay.giveFocusBack()
            overlay.closed()
        }
    }

    // The catcher: sees the press, then lets it through.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: mouse => {
            const inside = card.contains(mapToItem(card, mouse.x, mouse.y))
            if (!inside)
                overlay.close()
            mouse.accepted = false
        }
    }

    Rectangle {
        id: card
        objectName: "overlayCard"
        x: overlay.inside(!isNaN(overlay.leftOffset) ? overlay.leftOffset
                              : (!isNaN(overlay.rightOffset) ? overlay.width - overlay.rightOffset - width : 0),
                          width, overlay.width)
        y: overlay.inside(!isNaN(overlay.topOffset) ? overlay.topOffset
                              : (!isNaN(overlay.bottomOffset) ? overlay.height - overlay.bottomOffset - height : 0),
                          height, overlay.height)
        width: childrenRect.width
        height: childrenRect.height
        radius: 8
        clip: true
        color: Theme.colors.surface
        // A hairline keeps the card apart from a page of the same colour
        // (the light theme's surfaces are all white).
        border.width: 1
        border.color: Theme.colors.divider
        opacity: 1 - Math.pow(1 - overlay.progress, 2)
        transform: Scale {
            origin.x: overlay.scaleOrigin.x * card.width
            origin.y: overlay.scaleOrigin.y * card.height
            xScale: 1 - Math.pow(1 - overlay.progress, 3)
            yScale: 1 - Math.pow(1 - overlay.progress, 3)
        }
        MouseArea { anchors.fill: parent; z: -1 }
    }
}
