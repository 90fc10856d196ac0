pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The composer field's context menu: always copy, cut and paste (plain
// text), then bold, italic, strikethrough and spoiler with their icons. No
// shortcut is shown beside an entry.
Menu {
    id: menu
    objectName: "messageInputContextMenu"
    signal copyRequested()
    signal cutRequested()
    signal pasteRequested()
    signal formatRequested(string marker)
    signal spoilerRequested()

    width: 220
    topPadding: 4
    bottomPadding: 4
    background: Rectangle {
        implicitWidth: 220
        color: Theme.colors.surface
        radius: 4
        border.width: 1
        border.color: Qt.alpha(Theme.colors.onSurface, 0.12)
    }

    // One entry: its label, with an 18 px icon before it when it has one.
    component DesktopToolbarButton: PlainMenuItem {
        id: entry
        property string iconName: ""
        hoverEnabled: true
        implicitWidth: 220
        implicitHeight: 36
        leftPadding: 20
        rightPadding: 20
        topPadding: 0
        bottomPadding: 3
        contentItem: Row {
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                visible: entry.iconName !== ""
                source: entry.iconName === "" ? "" : App.icon(entry.iconName, Theme.colors.onSurface)
                sourceSize.width: 18
                sourceSize.height: 18
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: entry.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.letterSpacing: -0.15
                color: Theme.dark ? "#FFFFFF" : Qt.alpha("#000000", 0.87)
            }
        }
        background: Rectangle {
            color: entry.highlighted ? Qt.alpha(Theme.colors.onSurface, 0.08) : "transparent"
        }
        HoverHandler { cursorShape: entry.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }

    DesktopToolbarButton {
        objectName: "menuCopy"
        text: Texts.tr.input.copy
        onTriggered: menu.copyRequested()
    }
    DesktopToolbarButton {
        objectName: "menuCut"
        text: Texts.tr.input.cut
        onTriggered: menu.cutRequested()
    }
    DesktopToolbarButton {
        objectName: "menuPaste"
        text: Texts.tr.input.paste
        onTriggered: menu.pasteRequested()
    }
    DesktopToolbarButton {
        objectName: "menuBold"
        text: Texts.tr.contextMenu.bold
        iconName: "format_bold"
        onTriggered: menu.formatRequested("**")
    }
    DesktopToolbarButton {
        objectName: "menuItalic"
        text: Texts.tr.contextMenu.italic
        iconName: "format_italic"
        onTriggered: menu.formatRequested("*")
    }
    DesktopToolbarButton {
        objectName: "menuStrikethrough"
        text: Texts.tr.contextMenu.strikethrough
        iconName: "strikethrough_s"
        onTriggered: menu.formatRequested("~~")
    }
    DesktopToolbarButton {
        objectName: "menuSpoiler"
        text: Texts.tr.contextMenu.spoiler
        iconName: "spoiler"
        onTriggered: menu.spoilerRequested()
    }
}
