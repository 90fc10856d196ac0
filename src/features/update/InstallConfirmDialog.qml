import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Asks once before a build installs, naming its version and download size.
// "Install" fires `confirmed`; "Cancel" and Escape only close.
ThemedDialog {
    id: dialog
    objectName: "installConfirmDialog"
    property string version
    // "" when the index gives no size.
    property string size
    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    padding: 20
    closePolicy: Popup.CloseOnEscape

    contentItem: ColumnLayout {
        spacing: 16
        Label {
            objectName: "installConfirmTitle"
            Layout.fillWidth: true
            text: Texts.arg(Texts.tr.updateView.installTitle, { version: dialog.version })
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.colors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Medium
        }
        Label {
            objectName: "installConfirmSize"
            Layout.fillWidth: true
            text: dialog.size !== "" ? Texts.arg(Texts.tr.updateView.installSize, { size: dialog.size })
                                     : Texts.tr.updateView.installSizeUnknown
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "installConfirmCancel"
                flat: true
                text: Texts.tr.general.cancel
                font.family: Theme.fontFamily
                onClicked: dialog.close()
            }
            ThemedButton {
                objectName: "installConfirmInstall"
                text: Texts.tr.updateView.install
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
