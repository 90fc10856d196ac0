import QtQuick
import QtQuick.Controls
import Halvory

// The popup of an organization item: one "Delete organization" entry in the
// error colour. Opened next to the item that owns it.
Menu {
    id: menu
    signal deleteChosen()
    PlainMenuItem {
        id: item
        objectName: "deleteOrganizationEntry"
        text: Texts.tr.organizations.deleteOrganization
        contentItem: Label {
            textFormat: Text.PlainText
            text: item.text
            color: Theme.colors.error
            font.family: Theme.fontFamily
            leftPadding: 8
            rightPadding: 8
            verticalAlignment: Text.AlignVCenter
        }
        onTriggered: menu.deleteChosen()
    }
    background: Rectangle {
        implicitWidth: 200
        radius: 8
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.divider
    }
}
