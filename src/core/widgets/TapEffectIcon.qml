import QtQuick
import Halvory

// A clickable icon with press and hover feedback: pressed 90 % size and
// 60 % opacity, hovered 105 % and 85 %, animated over 90 ms. Give it an
// image `source` or child items.
Item {
    id: root
    property alias source: image.source
    property real padding: 0
    property bool pressed: false
    property bool hovered: false
    default property alias content: content.data
    signal tapped()
    signal tapDown(var point)
    // The children's extent alone: the centred image sits where the size
    // puts it, so counting it would size the icon by its own size.
    implicitWidth: Math.max(image.implicitWidth, content.childrenRect.width) + 2 * padding
    implicitHeight: Math.max(image.implicitHeight, content.childrenRect.height) + 2 * padding

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: root.padding
        scale: root.pressed ? 0.9 : (root.hovered ? 1.05 : 1)
        opacity: root.pressed ? 0.6 : (root.hovered ? 0.85 : 1)
        Behavior on scale { NumberAnimation { duration: 90; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
        Behavior on opacity { NumberAnimation { duration: 90 } }
        Image {
            id: image
            anchors.centerIn: parent
            visible: source != ""
        }
        Item {
            id: content
            anchors.fill: parent
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: root.hovered = true
        onExited: root.hovered = false
        onPressed: mouse => { root.pressed = true; root.tapDown(Qt.point(mouse.x, mouse.y)) }
        onReleased: root.pressed = false
        onCanceled: root.pressed = false
        onClicked: root.tapped()
    }
}
