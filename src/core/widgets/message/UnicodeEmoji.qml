import QtQuick
import Halvory

// One emoji character drawn as text at 14/17 of `size`, on a line as high
// as that font.
Text {
    property string emoji: ""
    property real size: 20
    textFormat: Text.PlainText
    text: emoji
    font.pixelSize: Math.max(1, size * 14 / 17)
    lineHeightMode: Text.FixedHeight
    lineHeight: size
    color: Theme.colors.primaryText
}
