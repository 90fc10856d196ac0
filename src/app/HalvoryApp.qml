import QtQuick
import QtQuick.Controls
import Halvory

// The root view: the routed application titled "Halvory" (in every
// language) in the current theme; Theme animates a change of mode or
// palette while the router and its pages stay.
ThemedApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Halvory"
    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    visible: true

    // Escape, Alt+Left and the mouse's back button are the window's back
    // dispatcher's alone: the views mark what they can close with BackLayer.

    RootNavigator {
        anchors.fill: parent
        // Tool tips repeat names from the server: the one shared tool tip
        // shows them as plain text, never as markup.
        Component.onCompleted: (ToolTip.toolTip.contentItem as Text).textFormat = Text.PlainText
    }
}
