import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// An organization as a 48 px row (the mobile drawer's): its 32 x 32 icon
// carrying the unread badge, then its name and below it its address (two
// organizations may share a name and an icon), each cut with an ellipsis; a 2 px
// primary border while selected. Input and popup as OrganizationItem.
Rectangle {
    id: item
    property string name: ""
    property string baseUrl: ""
    property int unreadCount: 0
    property string imageUrl: ""
    property bool selected: false
    signal tapped()
    signal deleteRequested()
    implicitHeight: 48
    radius: 8
    color: "transparent"
    border.width: selected ? 2 : 0
    border.color: Theme.colors.primary

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 12
        Item {
            implicitWidth: 32
            implicitHeight: 32
            OrganizationImage {
                anchors.fill: parent
                imageUrl: item.imageUrl
            }
            UnreadBadge {
                // A wide count grows towards the icon, never over the name.
                x: Math.min(parent.width - width / 2 - 2, parent.width + 6 - width)
                y: -4
                count: item.unreadCount
                capped: false
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                objectName: "organizationName"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: item.name
                maximumLineCount: 1
                elide: Text.ElideRight
                color: Theme.colors.primaryText
                font.family: Theme.fontFamily
            }
            Label {
                objectName: "organizationAddress"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: item.baseUrl
                maximumLineCount: 1
                elide: Text.ElideMiddle
                color: Theme.colors.tertiaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
    OrganizationPointerArea {
        anchors.fill: parent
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
