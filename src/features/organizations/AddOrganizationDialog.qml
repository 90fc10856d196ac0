import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Asks for one more organization's link. `urlChosen(link)` carries the
// result: the trimmed link as typed (letter case and a trailing "/" kept) or
// the public server's base URL; the close button and a dismissal give none.
// The caller stores the organization.
ThemedDialog {
    id: dialog
    objectName: "addOrganizationDialog"
    signal urlChosen(string url)
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: Math.min(460, (parent ? parent.width : 460) - 32)
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onOpened: link.focusField()

    function submit() {
        link.validate(link.text)
        if (!link.canSubmit)
            return
        dialog.urlChosen(link.trimmed)
        dialog.close()
    }

    function addPublicServer() {
        dialog.urlChosen(SignInForms.publicServerUrl)
        dialog.close()
    }

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "addDialogTitle"
                Layout.fillWidth: true
                text: Texts.tr.organizations.addDialog.title
                color: Theme.colors.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            FieldActionButton {
                objectName: "addDialogClose"
                iconName: "close"
                tooltip: Texts.tr.general.close
                onClicked: dialog.close()
            }
        }

        Label {
            Layout.fillWidth: true
            text: Texts.tr.organizations.addDialog.description
            wrapMode: Text.Wrap
            color: Theme.colors.tertiaryText
            font.family: Theme.fontFamily
        }

        OrganizationLinkField {
            id: link
            Layout.fillWidth: true
            onSubmitted: dialog.submit()
        }

        ThemedButton {
            objectName: "addDialogAdd"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            topInset: 0
            bottomInset: 0
            text: Texts.tr.organizations.addDialog.add
            enabled: link.canSubmit
            onClicked: dialog.submit()
        }

        ThemedDivider { Layout.fillWidth: true }

        Label {
            Layout.fillWidth: true
            text: Texts.tr.organizations.addDialog.orPublicServer
            wrapMode: Text.Wrap
            color: Theme.colors.secondaryText
            font.family: Theme.fontFamily
        }

        PublicServerTile {
            Layout.fillWidth: true
            onTapped: dialog.addPublicServer()
        }
    }
}
