import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One organization of the drawer: avatar, name, unread badge and a menu
// with "Delete organization".
Rectangle {
    id: row
    property var organization: ({})
    signal selected()
    signal deleteRequested()
    objectName: "drawerOrganization_" + organization.id
    implicitHeight: 52
    radius: 8
    color: organization.selected ? theme.colors.selectedCardBackground : "transparent"

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.selected()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 4
        spacing: 10
        UserAvatar { size: 32; imageUrl: row.organization.imageUrl || ""; fallbackIcon: "business_center" }
        Label {
            Layout.fillWidth: true
            text: row.organization.name || ""
            elide: Text.ElideRight
            color: theme.colors.primaryText
            font.family: theme.fontFamily
        }
        UnreadBadge { count: row.organization.unreadCount || 0 }
        TapEffectIcon {
            objectName: "organizationMenu_" + row.organization.id
            source: app.icon("more_vert", theme.colors.inactiveIcon)
            onTapped: menu.open()
            Menu {
                id: menu
                MenuItem {
                    objectName: "deleteOrganizationItem"
                    text: texts.tr.organizations.deleteOrganization
                    onTriggered: row.deleteRequested()
                }
            }
        }
    }
}
