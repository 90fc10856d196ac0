import QtQuick
import QtQuick.Controls
import Halvory

// An organization of the desktop app bar: its 40 x 40 icon, a 2 px primary
// border while selected, and its unread count without a cap. Hovered, it
// names itself and its address: two organizations may share a name and an
// icon. Right click
// (long press on the mobile layout) opens the popup with "Delete
// organization", which asks `deleteRequested`.
Item {
    id: item
    property string name: ""
    property string baseUrl: ""
    property int unreadCount: 0
    property string imageUrl: ""
    property bool selected: false
    signal tapped()
    signal deleteRequested()
    implicitWidth: 40
    implicitHeight: 40

    OrganizationImage {
        anchors.fill: parent
        imageUrl: item.imageUrl
    }
    Rectangle {
        objectName: "selectionBorder"
        anchors.fill: parent
        visible: item.selected
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.primary
    }
    UnreadBadge {
        x: parent.width - width / 2 - 4
        y: -4
        count: item.unreadCount
        capped: false
    }
    OrganizationPointerArea {
        id: pointer
        objectName: "organizationPointer"
        anchors.fill: parent
        ToolTip.visible: containsMouse && !menu.visible
        ToolTip.delay: 500
        ToolTip.text: item.name + "\n" + item.baseUrl
        onTapped: item.tapped()
        onPopupRequested: (x, y) => menu.popup(x, y)
    }
    OrganizationMenu {
        id: menu
        onDeleteChosen: {
            menu.close()
            item.deleteRequested()
        }
    }
}
