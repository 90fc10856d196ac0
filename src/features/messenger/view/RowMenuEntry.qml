import QtQuick
import QtQuick.Controls
import Halvory

// One entry of a row menu: a 20 px icon and a one-line medium label, at
// least 36 high, 12 px inside on both sides and between icon and label.
ItemDelegate {
    id: entry
    property string iconName
    property string label
    text: label
    implicitHeight: Math.max(36, row.implicitHeight)
    leftPadding: 12
    rightPadding: 12
    topPadding: 0
    bottomPadding: 0
    font.family: Theme.fontFamily

    contentItem: Row {
        id: row
        spacing: 12
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            sourceSize.width: 20
            sourceSize.height: 20
            source: App.icon(entry.iconName, Theme.colors.inactiveIcon)
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            width: entry.availableWidth - 32
            textFormat: Text.PlainText
            text: entry.text
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
            font.weight: Font.Medium
        }
    }
}
