pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Picks the conversation that messages are forwarded to. The messages are
// the ones waiting in the selection holder; when none wait, the one message
// whose menu asked (with the text selected in it as the quote). Nothing is
// sent from here: the messages are fetched again, wait in the selection
// holder, and the target opens in place of the current conversation. Each
// opening starts afresh: its own list holder, every channel folded.
MessengerDialog {
    id: dialog
    objectName: "forwardMessageDialog"
    // The message of the row whose menu asked; -1 from the selection footer.
    property double messageId: -1
    property string quote: ""

    width: Math.min(400, (parent ? parent.width : 400) - 32)
    height: Math.min(660, (parent ? parent.height : 660) - 32)
    padding: 16

    function openFor(messageId: double, quote: string) {
        dialog.messageId = messageId
        dialog.quote = quote
        dialog.open()
    }

    ErrorSnackBar {
        id: snackBar
        parent: Overlay.overlay
    }

    contentItem: Loader {
        id: loader
        active: dialog.visible
        source: "ForwardDialogBody.qml"
        onLoaded: {
            const body = loader.item as ForwardDialogBody
            body.messageId = dialog.messageId
            body.layout = Qt.binding(() => dialog.layout)
            body.wideLayout = Qt.binding(() => dialog.wideLayout)
            body.closeRequested.connect(dialog.close)
            body.errorShown.connect(snackBar.showMessage)
        }
    }
}
