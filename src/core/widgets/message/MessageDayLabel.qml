import QtQuick
import QtQuick.Controls
import Halvory

// The day a run of messages was written.
Label {
    textFormat: Text.PlainText
    objectName: "messageDayLabel"
    font.family: Theme.fontFamily
    font.pixelSize: 12
    font.weight: Font.Medium
    color: Theme.colors.primaryText
    horizontalAlignment: Text.AlignHCenter
}
