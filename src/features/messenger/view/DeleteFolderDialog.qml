pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Asks before a folder goes: "Cancel" closes, "Delete" deletes and closes
// when the holder is done (also after a refusal: the holder reports none).
// Both buttons wait while a delete runs.
ThemedDialog {
    id: dialog
    objectName: "deleteFolderDialog"
    required property int folderIndex

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    padding: 20
    closePolicy: Popup.CloseOnEscape

    FolderDeletion {
        id: deletion
        messenger: App.messengerCubit
        folderIndex: dialog.folderIndex
        onFinished: dialog.close()
    }

    contentItem: ColumnLayout {
        spacing: 16
        Label {
            Layout.fillWidth: true
            text: Texts.tr.folders.deleteFolderTitle
            color: Theme.colors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Medium
        }
        Label {
            objectName: "deleteFolderText"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: Texts.arg(Texts.tr.folders.deleteFolderConfirm, { title: deletion.folderTitle })
            wrapMode: Text.Wrap
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "deleteFolderCancel"
                flat: true
                enabled: !deletion.isDeleting
                text: Texts.tr.folders.cancel
                font.family: Theme.fontFamily
                onClicked: dialog.close()
            }
            PendingButton {
                objectName: "deleteFolderConfirm"
                text: Texts.tr.folders.delete
                pending: deletion.isDeleting
                onClicked: deletion.confirm()
            }
        }
    }
}
