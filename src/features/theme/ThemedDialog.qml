import QtQuick
import QtQuick.Controls
import Halvory

// A dialog with corner radius 12 on the theme's surface. A modal one dims
// the window dark in both themes (the style's own dim is light in the dark
// theme, which washes the window out). It never reaches past the window's
// edges: taller content than the window leaves is shrunk to fit, and the
// dialogs with long parts scroll those.
Dialog {
    margins: 16
    font.family: Theme.fontFamily
    Overlay.modal: Rectangle { color: Theme.modalDim }
    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.colors.surface
    }
}
