import QtQuick
import QtQuick.Controls
import Halvory

// A failed upload: the file's name over the error, red, for a few seconds.
// Closing it tells the screen, which clears the holder's error.
Popup {
    id: bar
    objectName: "uploadErrorSnackBar"
    required property ConversationScreen screen
    readonly property bool failed: screen.uploadFileError !== "" && screen.uploadFileErrorName !== ""
    signal dismissed()

    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 16 : 0
    padding: 14
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: "#F44336"; radius: 4 }
    contentItem: Column {
        spacing: 8
        Label {
            objectName: "uploadErrorName"
            textFormat: Text.PlainText
            text: bar.screen.uploadFileErrorName
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: 600
        }
        Label {
            objectName: "uploadErrorText"
            textFormat: Text.PlainText
            text: bar.screen.uploadFileError
            color: "white"
            font.family: Theme.fontFamily
        }
    }

    onFailedChanged: if (failed) { open(); hideTimer.restart() }
    onClosed: dismissed()
    Timer { id: hideTimer; interval: 4000; onTriggered: bar.close() }
}
