import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Names the first organization: its https link, typed or pasted, or the
// public server. Saving goes through the authorization holder (`auth`);
// afterwards the sign-in route opens, whatever
// the outcome, since the holder reports it through its state.
Page {
    id: view
    objectName: "pasteBaseUrlView"
    // Null while the accounts subsystem is absent.
    required property AuthCubit auth
    property bool submitting: false
    // A save this screen waits for: set while the holder's pending flag runs.
    property bool awaitingSave: false
    readonly property bool savePending: !!auth && auth.pasteBaseUrlPending

    background: Rectangle { color: Theme.colors.scaffoldBackground }
    header: ThemedAppBar {
        title: Texts.tr.organizations.addDialog.title
    }

    Component.onCompleted: link.focusField()

    // Later, not inside the holder's state signal: the next route reads the
    // same holder while this binding is still being updated.
    onSavePendingChanged: if (!savePending && awaitingSave) finishSaveLater.start()
    Timer { id: finishSaveLater; interval: 0; onTriggered: view.finishSave() }

    function save(url) {
        if (!auth)
            return
        submitting = true
        auth.saveBaseUrl(url)
        awaitingSave = auth.pasteBaseUrlPending
        if (!awaitingSave)
            finishSave()
    }

    function finishSave() {
        awaitingSave = false
        submitting = false
        App.router.go("/auth")
    }

    function submit() {
        if (submitting)
            return
        link.validate(link.text)
        if (!link.canSubmit)
            return
        save(link.trimmed)
    }

    MouseArea {
        anchors.fill: parent
        onClicked: view.forceActiveFocus()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, card.implicitHeight + 48)
        clip: true

        Rectangle {
            id: card
            width: Math.min(520, view.width - 32)
            x: (view.width - width) / 2
            y: Math.max(24, (parent.height - implicitHeight) / 2)
            implicitHeight: column.implicitHeight + 48
            radius: 16
            color: Theme.colors.cardBackground

            ColumnLayout {
                id: column
                anchors.fill: parent
                anchors.margins: 24
                spacing: 12

                Label {
                    objectName: "pasteBaseUrlTitle"
                    Layout.fillWidth: true
                    text: Texts.tr.organizations.addDialog.title
                    color: Theme.colors.onSurface
                    font.family: Theme.fontFamily
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                }
                Label {
                    Layout.fillWidth: true
                    text: Texts.tr.organizations.addDialog.description
                    wrapMode: Text.Wrap
                    color: Theme.colors.secondaryText
                    font.family: Theme.fontFamily
                }
                OrganizationLinkField {
                    id: link
                    Layout.fillWidth: true
                    onSubmitted: view.submit()
                }
                PendingButton {
                    objectName: "pasteBaseUrlAdd"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    topInset: 0
                    bottomInset: 0
                    text: Texts.tr.organizations.addDialog.add
                    actionEnabled: link.canSubmit && !view.submitting
                    pending: view.submitting || view.savePending
                    onClicked: view.submit()
                }
                ThemedDivider { Layout.fillWidth: true; Layout.topMargin: 4 }
                Label {
                    Layout.fillWidth: true
                    text: Texts.tr.organizations.addDialog.orPublicServer
                    wrapMode: Text.Wrap
                    color: Theme.colors.secondaryText
                    font.family: Theme.fontFamily
                }
                PublicServerTile {
                    Layout.fillWidth: true
                    onTapped: view.save(SignInForms.publicServerUrl)
                }
            }
        }
    }
}
