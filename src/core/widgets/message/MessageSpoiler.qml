import QtQuick
import QtQuick.Controls
import Halvory

// Hidden text of a message: "Show spoiler" until tapped, then the text with
// a bar at its left; a second tap hides it again.
Item {
    id: spoiler
    objectName: revealed ? "spoiler-revealed" : "spoiler-collapsed"
    property string text: ""
    property bool revealed: false
    implicitWidth: revealed ? shown.implicitWidth + 16 : hidden.implicitWidth
    implicitHeight: revealed ? shown.implicitHeight + 8 : hidden.implicitHeight
    Behavior on implicitHeight { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    Rectangle {
        id: hidden
        opacity: spoiler.revealed ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        implicitWidth: hint.implicitWidth + 16
        implicitHeight: hint.implicitHeight + 8
        width: implicitWidth
        height: implicitHeight
        radius: 6
        color: Theme.colors.surface
        Label {
            id: hint
            anchors.centerIn: parent
            text: Texts.tr.showSpoiler
            font.family: Theme.fontFamily
            font.underline: true
            color: Theme.colors.secondaryText
        }
    }
    Row {
        x: 8
        y: 4
        opacity: spoiler.revealed ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        spacing: 4
        Rectangle { width: 4; height: shown.height; color: Theme.colors.divider }
        Label {
            id: shown
            width: Math.min(implicitWidth, Math.max(30, spoiler.width - 16))
            textFormat: Text.PlainText
            text: spoiler.text
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            color: Theme.colors.primaryText
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: spoiler.revealed = !spoiler.revealed
    }
}
