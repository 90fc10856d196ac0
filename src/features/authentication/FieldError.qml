import QtQuick
import QtQuick.Controls

// A field's validation message under it; takes no space while "".
Label {
    visible: text !== ""
    wrapMode: Text.Wrap
    color: theme.colors.error
    font.family: theme.fontFamily
    font.pixelSize: 12
}
