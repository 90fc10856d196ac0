import QtQuick
import QtQuick.Controls
import Halvory

// The error snack bar: show(error) displays the reply's "msg" when the error
// carries a reply body map with a text "msg", else "Error".
Popup {
    id: bar
    objectName: "errorSnackBar"
    property alias text: label.text
    x: (parent ? parent.width - width : 0) / 2
    y: parent ? parent.height - height - 16 : 0
    padding: 14
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: "#F44336"; radius: 4 }
    contentItem: Label { id: label; color: "white"; font.family: Theme.fontFamily }

    function messageOf(error) {
        const body = error && error.response ? error.response.data : undefined
        if (body && typeof body === "object" && !Array.isArray(body) && typeof body.msg === "string")
            return body.msg
        return Texts.tr.error
    }

    function show(error) {
        text = messageOf(error)
        open()
        hideTimer.restart()
    }

    // A text already taken from the failure (a holder's message).
    function showMessage(message: string) {
        text = message
        open()
        hideTimer.restart()
    }

    Timer { id: hideTimer; interval: 4000; onTriggered: bar.close() }
}
