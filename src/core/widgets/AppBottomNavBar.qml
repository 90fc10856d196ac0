pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The mobile frame's row of six branch buttons: five icons and the own
// avatar. The selected icon sits in a primary box; tapping any item, also
// the selected one, reports its index.
Item {
    id: bar
    objectName: "bottomNavBar"
    property int currentIndex: 1
    signal branchSelected(int index)
    readonly property var icons: ["home_s36", "chat_bubble_s36", "calendar_s36", "mail_s36", "call_s36"]
    implicitHeight: 80

    // Rounded top corners, square bottom corners.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.surface
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 12
            color: parent.color
        }
    }

    // The six items spread with equal space between them, aligned to the top.
    Item {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8

        Repeater {
            model: 6
            Item {
                id: slot
                required property int index
                readonly property bool selected: index === bar.currentIndex
                x: index * (row.width - 56) / 5
                width: 56
                height: 56

                Rectangle {
                    id: item
                    objectName: "bottomBarItem_" + slot.index
                    property bool selected: slot.selected
                    width: 56
                    height: 56
                    radius: 12
                    color: !slot.selected ? "transparent"
                        : slot.index < 5 ? Theme.colors.primary
                        : Qt.alpha(Theme.colors.primaryText, 0.05)

                    Image {
                        objectName: "bottomBarIcon_" + slot.index
                        anchors.centerIn: parent
                        visible: slot.index < 5
                        source: slot.index < 5 ? App.icon(bar.icons[slot.index],
                            slot.selected ? Theme.colors.onPrimary : Theme.colors.inactiveIcon) : ""
                    }
                    UserAvatar {
                        objectName: "bottomBarAvatar"
                        anchors.centerIn: parent
                        visible: slot.index === 5
                        size: 36
                        imageUrl: App.ownAvatarUrl
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: bar.branchSelected(slot.index)
                    }
                }
            }
        }
    }
}
