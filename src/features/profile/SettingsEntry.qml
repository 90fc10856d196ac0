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
    // The row's width inside its padding, less its icon.
    readonly property real availedWidth: Math.max(0, entry.availableWidth - 40)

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
            // Room for the title's longest word: a control beside it takes
            // the rest, and a word is never broken in two.
            Layout.minimumWidth: Math.min(longestWord.advanceWidth + 1, entry.availedWidth)
            spacing: 2
            TextMetrics {
                id: longestWord
                font: titleLabel.font
                text: entry.title.split(/\s+/).reduce((a, b) => b.length > a.length ? b : a, "")
            }
            Label {
                id: titleLabel
                objectName: entry.objectName + "_title"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: entry.title
                font.family: Theme.fontFamily
                font.pixelSize: 16
                color: entry.tint
                // A narrow panel wraps the title between words rather than cutting it.
                wrapMode: Text.WordWrap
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
                wrapMode: Text.WordWrap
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
