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

    // A back press of the mouse with no page to step back from: what shows
    // in place (the wide layout's open conversation) closes instead.
    signal backWithNothingToPop()

    // The mouse's back button steps back from the top page. Watched beside
    // the window's content rather than in it: a navigator drops every press
    // meant for its pages while one slides in, so a back press right after
    // opening a page would be lost. Popups stay above it.
    Item {
        parent: window.contentItem.parent
        anchors.fill: parent
        z: 1
        TapHandler {
            objectName: "routeBackButton"
            acceptedButtons: Qt.BackButton
            onTapped: if (!App.router.pop()) window.backWithNothingToPop()
        }
    }

    RootNavigator {
        anchors.fill: parent
        // Tool tips repeat names from the server: the one shared tool tip
        // shows them as plain text, never as markup.
        Component.onCompleted: (ToolTip.toolTip.contentItem as Text).textFormat = Text.PlainText
    }
}
