import QtQuick
import QtQuick.Controls

// A dialog with corner radius 12 on the theme's surface.
Dialog {
    font.family: theme.fontFamily
    background: Rectangle {
        radius: theme.dialogRadius
        color: theme.colors.surface
    }
}
