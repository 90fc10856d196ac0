import QtQuick
import QtQuick.Controls
import Halvory

// The drafts page's edit dialog: the draft's text in a 3 to 6 line field;
// "Edit" gives the field's text, "Close", Escape or a tap outside give none.
Dialog {
    id: dialog
    objectName: "editDraftDialog"
    property string initialText
    signal edited(string text)

    modal: true
    Overlay.modal: Rectangle { color: Theme.modalDim }
    anchors.centerIn: parent
    width: Math.min(480, parent ? parent.width - 32 : 480)
    title: Texts.tr.contextMenu.edit
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: field.text = initialText

    ScrollView {
        anchors.fill: parent
        implicitHeight: Math.min(Math.max(field.implicitHeight, 3 * 20 + 16), 6 * 20 + 16)
        TextArea {
            id: field
            objectName: "editDraftField"
            wrapMode: TextEdit.Wrap
            placeholderText: Texts.tr.input.messageHint
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "editDraftClose"
            flat: true
            text: Texts.tr.general.close
            onClicked: dialog.close()
        }
        Button {
            objectName: "editDraftConfirm"
            flat: true
            text: Texts.tr.contextMenu.edit
            onClicked: {
                dialog.edited(field.text)
                dialog.close()
            }
        }
    }
}
