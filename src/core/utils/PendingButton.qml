import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halvory

// The filled button while its action runs: no presses, and a white 20 x 20
// progress ring in place of its label. Use `actionEnabled` for the button's
// own enabled condition; `pending` is layered on top of it.
ThemedButton {
    id: button
    property bool pending: false
    property bool actionEnabled: true

    enabled: actionEnabled && !pending
    contentItem.opacity: pending ? 0 : 1

    BusyIndicator {
        objectName: "pendingIndicator"
        anchors.centerIn: parent
        width: 20
        height: 20
        padding: 0
        visible: button.pending
        running: button.pending
        Material.accent: "white"
    }
}
