import QtQuick
import QtQuick.Controls
import Halvory

// A dialog's heading.
Label {
    color: Theme.colors.onSurface
    font.family: Theme.fontFamily
    font.pixelSize: 20
    font.weight: Font.Medium
    elide: Text.ElideRight
}
