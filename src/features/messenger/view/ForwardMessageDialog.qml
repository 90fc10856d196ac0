import QtQuick
import QtQuick.Controls
import Halvory

// Picks the conversation that messages are forwarded to. The messages are
// the ones waiting in the selection holder; when none wait, the one message
// whose menu asked (with the text selected in it as the quote).
ThemedDialog {
    id: dialog
    objectName: "forwardMessageDialog"
    // The message of the row whose menu asked; -1 from the selection footer.
    property double messageId: -1
    property string quote: ""

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true

    function openFor(messageId: double, quote: string) {
        dialog.messageId = messageId
        dialog.quote = quote
        dialog.open()
    }
}
