import QtQuick
import QtQuick.Controls
import Halvory

// An activity page's title: a small round badge in the list's colour with
// its icon in white, then the title.
Row {
    id: title
    required property color badgeColor
    required property string iconName
    required property string text
    spacing: 8
    Rectangle {
        objectName: "activityBadge"
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        radius: 14
        color: title.badgeColor
        Image {
            anchors.centerIn: parent
            source: App.icon(title.iconName, "white")
            sourceSize.width: 16
            sourceSize.height: 16
        }
    }
    Label {
        objectName: "activityTitle"
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: title.text
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.weight: Font.Medium
        color: Theme.colors.primaryText
    }
}
