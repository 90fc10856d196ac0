import QtQuick
import Halvory

// A placeholder shape standing where text or an avatar will be, pulsing
// while its content loads.
Rectangle {
    id: bone
    property bool round: false
    radius: round ? height / 2 : 4
    color: Theme.colors.divider
    SequentialAnimation on opacity {
        running: bone.visible
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.5; duration: 700 }
        NumberAnimation { from: 0.5; to: 1; duration: 700 }
    }
}
