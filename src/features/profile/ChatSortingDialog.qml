import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The chat sorting dialog: two boxes on working copies of the preferences;
// Save stores both, Cancel (or any other way out) changes nothing.
ThemedDialog {
    id: dialog
    objectName: "chatSortingDialog"
    required property SettingsCubit settings
    signal saved()

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(480, (parent ? parent.width : 480) - 32)
    title: Texts.tr.settings.chatSortingSettings

    // Called before open(): the boxes start from the stored values.
    function start() {
        personalBox.checked = dialog.settings.prioritizePersonalUnread
        unmutedBox.checked = dialog.settings.prioritizeUnmutedUnreadChannels
        open()
    }

    contentItem: ColumnLayout {
        spacing: 0
        CheckBox {
            id: personalBox
            objectName: "sortPersonalBox"
            Layout.fillWidth: true
            padding: 0
            text: Texts.tr.settings.prioritizePersonalUnread
            font.family: Theme.fontFamily
        }
        CheckBox {
            id: unmutedBox
            objectName: "sortUnmutedBox"
            Layout.fillWidth: true
            padding: 0
            text: Texts.tr.settings.prioritizeUnmutedUnreadChannels
            font.family: Theme.fontFamily
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            objectName: "sortCancel"
            flat: true
            text: Texts.tr.folders.cancel
            font.family: Theme.fontFamily
            onClicked: dialog.reject()
        }
        ThemedButton {
            objectName: "sortSave"
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            text: Texts.tr.folders.save
            onClicked: dialog.accept()
        }
    }

    onAccepted: {
        dialog.settings.save(personalBox.checked, unmutedBox.checked)
        dialog.saved()
    }
}
