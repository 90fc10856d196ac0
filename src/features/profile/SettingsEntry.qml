import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One entry of the profile's settings list: an icon, a title, an optional
// subtitle and an optional forward arrow; `trailing` takes a control. The
// texts wrap: nothing the user must read is cut.
ItemDelegate {
    id: entry
    property string iconName: ""
    property string title: ""
    property string subtitle: ""
    property bool arrow: false
    property color tint: Theme.colors.primaryText
    property bool tinted: false
    property alias trailing: trailingSlot.data
    signal iconTapped()

    horizontalPadding: 16
    background: Rectangle {
        color: entry.tinted ? Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.08)
                            : (entry.down ? Theme.colors.divider : "transparent")
        radius: entry.tinted ? 12 : 0
    }
    contentItem: RowLayout {
        spacing: 16
        Image {
            objectName: entry.objectName + "_icon"
            visible: entry.iconName !== ""
            sourceSize.width: 24; sourceSize.height: 24
            source: entry.iconName !== "" ? App.icon(entry.iconName, entry.tint) : ""
            TapHandler { onTapped: entry.iconTapped() }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: entry.objectName + "_title"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: entry.title
                font.family: Theme.fontFamily
                font.pixelSize: 16
                color: entry.tint
                // A narrow panel wraps the title rather than cutting it.
                wrapMode: Text.Wrap
            }
            Label {
                objectName: entry.objectName + "_subtitle"
                Layout.fillWidth: true
                visible: entry.subtitle !== ""
                textFormat: Text.PlainText
                text: entry.subtitle
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.secondaryText
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: trailingSlot
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
        Image {
            objectName: entry.objectName + "_arrow"
            visible: entry.arrow
            sourceSize.width: 20; sourceSize.height: 20
            source: App.icon("arrow_right", Theme.colors.secondaryText)
        }
    }
}
