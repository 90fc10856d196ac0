import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Asks once before a message goes: a deletion cannot be undone, so one slip
// in the menu must not lose it. "Delete" confirms, "Cancel", Escape or a
// click beside it keep the message. Made when asked and released on close.
ThemedDialog {
    id: dialog
    objectName: "deleteMessageDialog"
    signal confirmed()

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (Overlay.overlay ? Overlay.overlay.width : 420) - 32)
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: destroy()

    contentItem: ColumnLayout {
        spacing: 16
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: Texts.tr.deleteMessage.title
            wrapMode: Text.WordWrap
            color: Theme.colors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Medium
        }
        Label {
            objectName: "deleteMessageText"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: Texts.tr.deleteMessage.text
            wrapMode: Text.WordWrap
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "deleteMessageCancel"
                flat: true
                font.capitalization: Font.MixedCase
                text: Texts.tr.deleteMessage.cancel
                font.family: Theme.fontFamily
                onClicked: dialog.close()
            }
            Button {
                objectName: "deleteMessageConfirm"
                highlighted: true
                font.capitalization: Font.MixedCase
                text: Texts.tr.deleteMessage.delete
                font.family: Theme.fontFamily
                onClicked: {
                    dialog.confirmed()
                    dialog.close()
                }
            }
        }
    }
}
