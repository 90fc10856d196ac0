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
    // It takes the keys: Escape closes it, not what lies beneath.
    focus: true
    // Sized by the window, not by the panel that opens it; the texts wrap
    // rather than being cut.
    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    width: Math.min(480, (parent ? parent.width : 480) - 32)
    title: Texts.tr.settings.chatSortingSettings
    header: Label {
        textFormat: Text.PlainText
        objectName: "sortTitle"
        text: dialog.title
        wrapMode: Text.Wrap
        padding: 24
        bottomPadding: 12
        color: Theme.colors.onSurface
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.weight: Font.Medium
    }

    component WrappingCheckBox: CheckBox {
        id: box
        Layout.fillWidth: true
        padding: 0
        font.family: Theme.fontFamily
        contentItem: Label {
            textFormat: Text.PlainText
            leftPadding: box.indicator ? box.indicator.width + box.spacing : 0
            text: box.text
            font: box.font
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
            color: Theme.colors.primaryText
        }
    }

    // Called before open(): the boxes start from the stored values.
    function start() {
        personalBox.checked = dialog.settings.prioritizePersonalUnread
        unmutedBox.checked = dialog.settings.prioritizeUnmutedUnreadChannels
        open()
    }

    contentItem: ColumnLayout {
        spacing: 0
        WrappingCheckBox {
            id: personalBox
            objectName: "sortPersonalBox"
            text: Texts.tr.settings.prioritizePersonalUnread
        }
        WrappingCheckBox {
            id: unmutedBox
            objectName: "sortUnmutedBox"
            text: Texts.tr.settings.prioritizeUnmutedUnreadChannels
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
