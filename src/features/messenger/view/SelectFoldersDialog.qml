pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Chooses which user-made folders hold one chat. Nothing is stored until
// "Save"; the save ends the dialog, failed or not (the holder keeps its
// failures). When the chat's folders cannot be loaded nothing is checked,
// "Save" stays off and the snack bar says so.
MessengerDialog {
    id: dialog
    objectName: "selectFoldersDialog"
    required property double chatId
    // The chat's title as its row showed it when the dialog was asked for.
    property string chatTitle: ""

    width: Math.min(420, (parent ? parent.width : 420) - 32)
    padding: 20

    Component.onCompleted: folders.open(dialog.chatId)

    readonly property SelectFoldersModel foldersModel: SelectFoldersModel {
        id: folders
        messenger: App.messengerCubit
        onSaved: dialog.close()
        onLoadFailedNow: snackBar.showMessage(Texts.tr.messengerDialogs.foldersLoadFailed)
    }
    ErrorSnackBar {
        id: snackBar
        parent: Overlay.overlay
    }

    contentItem: Item {
        implicitWidth: 380
        implicitHeight: folders.isLoading ? 200 : body.implicitHeight
        clip: true

        AppProgressIndicator {
            objectName: "selectFoldersLoading"
            anchors.centerIn: parent
            visible: folders.isLoading
        }

        ColumnLayout {
            id: body
            anchors.fill: parent
            visible: !folders.isLoading
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                DialogTitle {
                    Layout.fillWidth: true
                    text: Texts.tr.folders.selectFolders
                }
                ToolButton {
                    objectName: "selectFoldersClose"
                    icon.source: App.icon("close", Theme.colors.secondaryText)
                    onClicked: dialog.close()
                }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "selectFoldersChat"
                Layout.fillWidth: true
                visible: dialog.chatTitle !== ""
                text: dialog.chatTitle
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.colors.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            ThemedDivider { Layout.fillWidth: true }
            // The folders scroll; the buttons below stay in reach.
            ListView {
                id: choices
                objectName: "selectFoldersList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: contentHeight
                implicitHeight: contentHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                model: folders
                delegate: CheckDelegate {
                    id: row
                    required property string uuid
                    required property string title
                    required property color folderColor
                    required property bool isChecked
                    objectName: "folderChoice_" + title
                    width: ListView.view.width
                    checked: row.isChecked
                    // The model holds the choice: a click asks it.
                    checkable: false
                    onClicked: folders.setChecked(row.uuid, !row.isChecked)
                    contentItem: RowLayout {
                        spacing: 12
                        Rectangle {
                            width: 24
                            height: 24
                            radius: 12
                            color: Qt.rgba(row.folderColor.r, row.folderColor.g, row.folderColor.b, 0.2)
                            border.width: 1
                            border.color: Qt.rgba(0, 0, 0, 0.12)
                        }
                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: row.title
                            elide: Text.ElideRight
                            color: Theme.colors.primaryText
                            font.family: Theme.fontFamily
                        }
                        Item { implicitWidth: 32 }
                    }
                }
            }
            ThemedDivider { Layout.fillWidth: true }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Item { Layout.fillWidth: true }
                ThemedOutlinedButton {
                    objectName: "selectFoldersCancel"
                    text: Texts.tr.folders.cancel
                    onClicked: dialog.close()
                }
                PendingButton {
                    objectName: "selectFoldersSave"
                    text: Texts.tr.folders.save
                    pending: folders.isSaving
                    actionEnabled: folders.canSave
                    onClicked: folders.save()
                }
            }
        }
    }
}
