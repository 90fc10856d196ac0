import QtQuick
import QtQuick.Controls
import Halvory

// Replaces the composer while messages are being selected.
Item {
    id: footer
    objectName: "messagesSelectFooter"
    property int count: 0
    // The Cancel button shows only on the wide layouts.
    property bool showCancel: true
    signal forwardRequested()
    signal replyRequested()
    signal cancelRequested()
    implicitHeight: 96
}
