import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One folder: in the wide rail its badge, icon and title (the title takes
// the accent while selected or hovered); in the narrow strip a tab with the
// title and badge, underlined while selected. A primary click chooses it; a
// secondary click (or a long press, narrow) opens its menu.
Item {
    id: item
    required property int index
    required property string title
    required property int unreadCount
    required property bool selected
    required property bool system
    required property color folderColor
    property bool wideLayout: true
    signal chosen(int index)
    signal editRequested(int index)
    signal orderPinningRequested(int index)
    signal deleteRequested(int index)

    readonly property string shownTitle: system || index === 0 ? Texts.tr.folders.all : title
    // The folder's own colour (the theme's primary for a folder without
    // one); a selected tab of the system folder is underlined in the primary.
    readonly property color accent: folderColor.a > 0 ? folderColor : Theme.colors.primary
    objectName: "folderItem_" + index
    implicitWidth: wideLayout ? 60 : tab.implicitWidth + 16
    implicitHeight: wideLayout ? rail.implicitHeight + 12 : 40

    HoverHandler { id: hover }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: item.chosen(item.index)
        onLongPressed: if (!item.wideLayout) item.openMenu()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: item.openMenu()
    }

    // Anchored to the entry: beside the rail's entry, under the narrow tab.
    function openMenu() {
        if (item.wideLayout)
            menu.popup(item, item.width, 0)
        else
            menu.popup(item, 0, item.height)
    }

    ColumnLayout {
        id: rail
        visible: item.wideLayout
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 6
        width: parent.width - 4
        spacing: 2
        // The other layout's badge stays at 0: most server events change a
        // count, and a hidden badge would lay its text out all the same.
        UnreadBadge {
            Layout.alignment: Qt.AlignHCenter
            count: item.wideLayout ? item.unreadCount : 0
        }
        Image {
            Layout.alignment: Qt.AlignHCenter
            sourceSize.width: 24
            sourceSize.height: 24
            source: App.icon(item.index === 0 ? "all_chats" : (item.selected ? "folder_open" : "folder"),
                             item.selected ? item.accent : Theme.colors.tertiaryText)
        }
        Label {
            objectName: "folderTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: item.shownTitle
            elide: Text.ElideRight
            color: item.selected || hover.hovered ? item.accent : Theme.colors.tertiaryText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            ToolTip.visible: hover.hovered && truncated
            ToolTip.text: item.shownTitle
        }
    }

    Row {
        id: tab
        visible: !item.wideLayout
        anchors.centerIn: parent
        spacing: 4
        Label {
            objectName: "folderTabTitle"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: item.shownTitle
            color: item.selected ? Theme.colors.primaryText : Theme.colors.tertiaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        UnreadBadge {
            anchors.verticalCenter: parent.verticalCenter
            count: item.wideLayout ? 0 : item.unreadCount
        }
    }
    Rectangle {
        visible: !item.wideLayout && item.selected
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 2
        color: item.system ? Theme.colors.primary : item.accent
    }

    Menu {
        id: menu
        objectName: "folderMenu"
        // As wide as the longest entry: a Menu keeps its default width and
        // would cut the longer (Russian) texts.
        width: Math.max(200, editEntry.implicitWidth, orderEntry.implicitWidth, deleteEntry.implicitWidth)
               + leftPadding + rightPadding
        PlainMenuItem {
            id: editEntry
            objectName: "folderMenuEdit"
            text: Texts.tr.folders.editFolder
            enabled: !item.system
            onTriggered: item.editRequested(item.index)
        }
        PlainMenuItem {
            id: orderEntry
            objectName: "folderMenuOrderPinning"
            text: Texts.tr.folders.orderPinning
            onTriggered: item.orderPinningRequested(item.index)
        }
        PlainMenuItem {
            id: deleteEntry
            objectName: "folderMenuDelete"
            text: Texts.tr.folders.delete
            enabled: !item.system
            contentItem: Label {
                textFormat: Text.PlainText
                text: deleteEntry.text
                color: Theme.colors.error
                opacity: deleteEntry.enabled ? 1 : 0.4
                font.family: Theme.fontFamily
                verticalAlignment: Text.AlignVCenter
            }
            onTriggered: item.deleteRequested(item.index)
        }
    }
}
