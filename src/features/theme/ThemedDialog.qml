import QtQuick
import QtQuick.Controls
import Halvory

// A dialog with corner radius 12 on the theme's surface.
Dialog {
    font.family: Theme.fontFamily
    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.colors.surface
    }
}
