import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// Asks for a new topic's name in a channel, then opens the channel on that
// topic; nothing goes to the server. The name opens trimmed: the server
// trims topics, so " foo " would otherwise open a conversation of its own.
ThemedDialog {
    id: dialog
    objectName: "createTopicDialog"
    required property double channelId
    // The channel's title, named under the dialog's title.
    property string channelTitle: ""
    // The organization's longest channel name, which bounds topics too;
    // below 0 when unknown (no limit then: the server's refusal tells).
    property double maxNameLength: App.dialogHolders.maxChannelNameLength()
    // The field shows its check once edited, or after "Create".
    property bool checking: false
    readonly property string error: checking ? checks.topicNameError(nameField.text, maxNameLength) : ""

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: Math.min(500, (parent ? parent.width : 500) - 32)
    height: Math.min(implicitHeight, 700)
    padding: 24
    closePolicy: Popup.CloseOnEscape

    onOpened: nameField.forceActiveFocus()

    function submit() {
        checking = true
        if (checks.topicNameError(nameField.text, maxNameLength) !== "")
            return
        const topic = checks.submittedTopicName(nameField.text)
        const layout = App.screenSize(parent ? parent.width : 0)
        dialog.close()
        App.conversationOpener.openChannel(layout, channelId, topic, false)
    }

    DialogChecks { id: checks }

    contentItem: ColumnLayout {
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: Texts.tr.topic.newTopic
            color: Theme.colors.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
        Label {
            textFormat: Text.PlainText
            objectName: "createTopicChannel"
            Layout.fillWidth: true
            visible: dialog.channelTitle !== ""
            text: "# " + dialog.channelTitle
            color: Theme.colors.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        Label {
            text: Texts.tr.topic.topicName
            color: Theme.colors.secondaryText
            font.family: Theme.fontFamily
        }
        ThemedTextField {
            id: nameField
            objectName: "topicNameField"
            Layout.fillWidth: true
            placeholderText: Texts.tr.topic.topicName
            onTextEdited: dialog.checking = true
            onAccepted: dialog.submit()
        }
        Label {
            objectName: "topicNameError"
            Layout.fillWidth: true
            visible: text !== ""
            textFormat: Text.PlainText
            text: dialog.error
            wrapMode: Text.Wrap
            color: Theme.colors.error
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8
            Item { Layout.fillWidth: true }
            ThemedOutlinedButton {
                objectName: "topicCancelButton"
                text: Texts.tr.groupChat.createDialog.cancel
                onClicked: dialog.close()
            }
            PendingButton {
                objectName: "topicCreateButton"
                text: Texts.tr.groupChat.createDialog.create
                onClicked: dialog.submit()
            }
        }
    }
}
