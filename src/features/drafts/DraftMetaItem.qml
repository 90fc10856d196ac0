import QtQuick
import QtQuick.Controls
import Halvory

// A small icon and a label side by side, under a draft's text.
Row {
    id: item
    required property string iconName
    required property string text
    spacing: 4
    Image {
        anchors.verticalCenter: parent.verticalCenter
        source: App.icon(item.iconName, Theme.colors.secondaryText)
        sourceSize.width: 14
        sourceSize.height: 14
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: item.text
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.colors.secondaryText
    }
}
