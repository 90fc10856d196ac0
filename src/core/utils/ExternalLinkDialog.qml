import QtQuick
import QtQuick.Controls
import Halvory

// Asks before a link that leaves the organization (or the program: mail and
// phone links) is opened, showing the whole address. The texts come
// from externalLinkPrompt(); `decided` fires once, when the dialog has closed:
// true only after "Open", false for "Cancel", Escape or a press outside.
ThemedDialog {
    id: dialog
    property string promptTitle
    property string promptContent
    property string cancelText
    property string openText
    property bool confirmed: false
    signal decided(bool open)

    objectName: "externalLinkDialog"
    modal: true
    focus: true
    anchors.centerIn: parent
    width: Math.min(360, parent ? parent.width - 32 : 360)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: promptTitle

    // The title sits on the dialog's own surface, not on a separate band.
    header: Label {
        textFormat: Text.PlainText
        objectName: "externalLinkTitle"
        text: dialog.promptTitle
        font.bold: true
        font.pixelSize: 18
        elide: Text.ElideRight
        padding: 24
        bottomPadding: 0
    }

    // The whole address, as plain text; a long one scrolls.
    contentItem: Flickable {
        // Room for the title and the buttons stays, even in a low window.
        readonly property real longest: Math.min(240, Math.max(40, (dialog.parent ? dialog.parent.height : 480) - 200))
        implicitHeight: Math.min(content.implicitHeight, longest)
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Label {
            id: content
            objectName: "externalLinkContent"
            width: parent.width
            text: dialog.promptContent
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 16
        topPadding: 0
        ThemedButton {
            objectName: "externalLinkOpen"
            text: dialog.openText
            onClicked: {
                dialog.confirmed = true
                dialog.close()
            }
        }
        Button {
            objectName: "externalLinkCancel"
            flat: true
            font.capitalization: Font.MixedCase
            text: dialog.cancelText
            onClicked: dialog.close()
        }
    }

    onClosed: decided(confirmed)
}
