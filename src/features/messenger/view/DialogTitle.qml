import QtQuick
import QtQuick.Controls
import Halvory

// A dialog's heading.
Label {
    textFormat: Text.PlainText
    color: Theme.colors.onSurface
    font.family: Theme.fontFamily
    font.pixelSize: 20
    font.weight: Font.Medium
    elide: Text.ElideRight
}
