import QtQuick
import QtQuick.Controls
import Halvory

// The header line of a spoiler block.
Label {
    property string header: ""
    textFormat: Text.PlainText
    text: Texts.tr.contextMenu.spoiler + ": " + header.replace(/\n/g, "")
    font.family: Theme.fontFamily
    font.pixelSize: 12
    font.weight: Font.Medium
    color: Theme.colors.primaryText
    bottomPadding: 2
}
