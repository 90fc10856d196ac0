pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Who has read one message: a dialog of at most 460 × 460 with its own readers list,
// made when it opens and released with it. It shows a progress indicator
// until the readers arrive; a failed load says so and offers to try again.
ThemedDialog {
    id: dialog
    objectName: "messageReadersModal"
    property double messageId: -1
    property MessageReadersModel readers: null
    modal: true
    // 460 × 460, smaller where the window is.
    width: Math.min(460, Overlay.overlay ? Overlay.overlay.width - 32 : 460)
    height: Math.min(460, Overlay.overlay ? Overlay.overlay.height - 32 : 460)
    padding: 16
    anchors.centerIn: Overlay.overlay
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function openFor(id: double) {
        dialog.messageId = id
        dialog.readers = App.messageDialogs.readers(dialog)
        if (dialog.readers !== null)
            dialog.readers.load(id)
        dialog.open()
    }
    // The list goes with the dialog that owns it.
    onClosed: destroy()

    readonly property int kind: readers !== null ? readers.kind : MessageReadersModel.Loading

    BusyIndicator {
        objectName: "readersProgress"
        anchors.centerIn: parent
        visible: dialog.kind === MessageReadersModel.Loading || dialog.kind === MessageReadersModel.Initial
        running: visible
    }

    LoadFailedNotice {
        objectName: "readersRetry"
        anchors.centerIn: parent
        visible: dialog.kind === MessageReadersModel.Failure
        text: Texts.tr.failures.readers
        onRetryRequested: dialog.readers.load(dialog.messageId)
    }

    ColumnLayout {
        anchors.fill: parent
        visible: dialog.kind === MessageReadersModel.Success
        spacing: 8

        Label {
            objectName: "readersTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: Texts.plural(Texts.tr.messageReadersTitle, dialog.readers !== null ? dialog.readers.count : 0)
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.colors.primaryText
            wrapMode: Text.WordWrap
        }
        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: Theme.colors.divider
        }
        ListView {
            objectName: "readersList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 12
            model: dialog.readers
            delegate: Row {
                id: reader
                required property string fullName
                required property string email
                required property string avatarUrl
                width: ListView.view.width
                spacing: 12
                UserAvatar {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 32
                    imageUrl: reader.avatarUrl
                    fallbackIcon: "person"
                }
                Column {
                    width: reader.width - 44
                    anchors.verticalCenter: parent.verticalCenter
                    Label {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: reader.fullName
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.weight: Font.Medium
                        color: Theme.colors.primaryText
                    }
                    Label {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: reader.email
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.colors.secondaryText
                    }
                }
            }
        }
        Button {
            objectName: "readersCancel"
            Layout.alignment: Qt.AlignRight
            flat: true
            text: Texts.tr.groupChat.createDialog.cancel
            onClicked: dialog.close()
        }
    }
}
