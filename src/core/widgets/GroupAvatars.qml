pragma ComponentBehavior: Bound

import QtQuick
import Halvory

// Seven overlapping placeholder avatars with a ring, 15 px apart, the first
// on top.
Item {
    id: group
    property color ringColor: "white"
    implicitWidth: Math.min(128, 6 * 15 + 28)
    implicitHeight: 28
    Repeater {
        model: 7
        Rectangle {
            required property int index
            x: index * 15
            z: 7 - index
            width: 28
            height: 28
            radius: 14
            color: "transparent"
            border.width: 1
            border.color: group.ringColor
            UserAvatar { anchors.centerIn: parent; size: 26 }
        }
    }
}
