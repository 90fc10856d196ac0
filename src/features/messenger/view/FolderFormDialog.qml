pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The body both folder dialogs share: a header with the title, "Cancel" and
// the confirming button, the name field, the eight colours and a preview
// chip. The save runs through the messenger holder; the dialog closes when
// it has ended, also after a failure (the holder reports none).
ThemedDialog {
    id: dialog
    property string heading
    property string confirmText
    // The edited folder's uuid; empty for a new folder.
    property string folderUuid
    property color selectedColor: actions.folderColor

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: Math.min(520, (parent ? parent.width : 520) - 32)
    padding: 20
    closePolicy: Popup.CloseOnEscape

    onOpened: nameField.forceActiveFocus()

    function submit() {
        if (actions.isSubmitEnabled(nameField.text))
            actions.submit(nameField.text, dialog.selectedColor)
    }

    FolderDialogActions {
        id: actions
        messenger: App.messengerCubit
        folderUuid: dialog.folderUuid
        onSaved: dialog.close()
    }

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: dialog.heading
                color: Theme.colors.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            ThemedOutlinedButton {
                objectName: "folderCancelButton"
                text: Texts.tr.folders.cancel
                onClicked: dialog.close()
            }
            PendingButton {
                objectName: "folderConfirmButton"
                text: dialog.confirmText
                pending: actions.isSaving
                actionEnabled: actions.isSubmitEnabled(nameField.text)
                onClicked: dialog.submit()
            }
        }
        ThemedDivider { Layout.fillWidth: true }
        Label {
            text: Texts.tr.folders.folderName
            color: Theme.colors.secondaryText
            font.family: Theme.fontFamily
        }
        ThemedTextField {
            id: nameField
            objectName: "folderNameField"
            Layout.fillWidth: true
            text: actions.folderTitle
            onAccepted: dialog.submit()
        }
        Label {
            text: Texts.tr.folders.folderColor
            color: Theme.colors.secondaryText
            font.family: Theme.fontFamily
        }
        Flow {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: actions.colors
                delegate: Rectangle {
                    id: circle
                    required property color modelData
                    required property int index
                    readonly property bool chosen: actions.isChosen(modelData, dialog.selectedColor)
                    objectName: "folderColor_" + index
                    width: 36
                    height: 36
                    radius: 18
                    color: modelData
                    border.width: chosen ? 3 : 1
                    border.color: chosen ? Theme.colors.onSurface : Theme.colors.divider
                    // An exclusive grab on press: a passive one lets the press
                    // on through the dialog to the handlers of the row beneath.
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: dialog.selectedColor = circle.modelData
                    }
                }
            }
        }
        Rectangle {
            objectName: "folderPreview"
            Layout.alignment: Qt.AlignLeft
            implicitWidth: previewRow.implicitWidth + 24
            implicitHeight: 36
            radius: 8
            color: Qt.rgba(dialog.selectedColor.r, dialog.selectedColor.g, dialog.selectedColor.b, 0.12)
            Row {
                id: previewRow
                anchors.centerIn: parent
                spacing: 8
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    sourceSize.width: 20
                    sourceSize.height: 20
                    source: App.icon("folder", dialog.selectedColor)
                }
                Label {
                    objectName: "folderPreviewTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: actions.previewTitle(nameField.text, Texts.tr.folders.preview)
                    color: Theme.colors.primaryText
                    font.family: Theme.fontFamily
                    font.weight: Font.Medium
                }
            }
        }
    }
}
