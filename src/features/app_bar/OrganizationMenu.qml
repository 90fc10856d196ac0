import QtQuick
import QtQuick.Controls

// The popup of an organization item: one "Delete organization" entry in the
// error colour. Opened next to the item that owns it.
Menu {
    id: menu
    signal deleteChosen()
    MenuItem {
        id: item
        objectName: "deleteOrganizationEntry"
        text: texts.tr.organizations.deleteOrganization
        contentItem: Label {
            text: item.text
            color: theme.colors.error
            font.family: theme.fontFamily
            leftPadding: 8
            rightPadding: 8
            verticalAlignment: Text.AlignVCenter
        }
        onTriggered: menu.deleteChosen()
    }
    background: Rectangle {
        implicitWidth: 200
        radius: 8
        color: theme.colors.surface
        border.width: 1
        border.color: theme.colors.divider
    }
}
