import QtQuick
import QtQuick.Controls
import Halvory

// A field's validation message under it; takes no space while "".
Label {
    textFormat: Text.PlainText
    visible: text !== ""
    wrapMode: Text.Wrap
    color: Theme.colors.error
    font.family: Theme.fontFamily
    font.pixelSize: 12
}
