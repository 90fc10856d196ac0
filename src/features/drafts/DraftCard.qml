import QtQuick
import QtQuick.Controls
import Halvory

// One draft: its text (cut after 8 lines on narrow layouts, 12 on wide
// ones), its kind, raw recipient ids and topic, and Open, Edit and Delete.
// A busy card (being edited or deleted) disables Edit and Delete, not Open.
Rectangle {
    id: card
    required property double draftId
    required property bool isPrivate
    required property string recipients
    required property string topic
    required property string content
    // The content as the user reads it, markup taken out.
    required property string preview
    required property bool isPending
    required property bool narrow
    signal openRequested()
    signal editRequested()
    signal deleteRequested()

    objectName: "draftCard_" + draftId
    implicitHeight: Math.max(textColumn.implicitHeight, buttons.implicitHeight) + 24
    radius: 12
    color: Theme.colors.cardBackground
    border.color: Theme.colors.divider
    border.width: 1

    Column {
        id: textColumn
        x: 12
        y: 12
        width: card.width - 24 - buttons.width - 8
        spacing: 8
        Label {
            objectName: "draftContent"
            width: parent.width
            text: card.preview
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: card.narrow ? 8 : 12
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.colors.primaryText
        }
        Flow {
            width: parent.width
            spacing: 12
            DraftMetaItem {
                objectName: "draftKind"
                iconName: card.isPrivate ? "alternate_email" : "forum"
                text: card.isPrivate ? Texts.tr.inbox.directMessages : Texts.tr.inbox.channels
            }
            DraftMetaItem {
                objectName: "draftRecipients"
                iconName: "group"
                text: card.recipients === "" ? "-" : card.recipients
            }
            DraftMetaItem {
                objectName: "draftTopic"
                visible: card.topic.trim() !== ""
                iconName: "sell"
                text: card.topic.trim()
            }
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        ToolButton {
            objectName: "draftOpen"
            icon.source: App.icon("chat_bubble")
            icon.color: Theme.colors.onSurface
            ToolTip.visible: hovered
            ToolTip.text: Texts.tr.open
            onClicked: card.openRequested()
        }
        ToolButton {
            objectName: "draftEdit"
            enabled: !card.isPending
            icon.source: App.icon("pencil_filled")
            icon.color: enabled ? Theme.colors.onSurface : Theme.colors.inactiveIcon
            ToolTip.visible: hovered
            ToolTip.text: Texts.tr.contextMenu.edit
            onClicked: card.editRequested()
        }
        ToolButton {
            objectName: "draftDelete"
            enabled: !card.isPending
            // The button's own colour: the style would tint it with its foreground.
            icon.source: App.icon("delete_icon")
            icon.color: enabled ? Theme.colors.error : Theme.colors.inactiveIcon
            ToolTip.visible: hovered
            ToolTip.text: Texts.tr.contextMenu.delete
            onClicked: card.deleteRequested()
        }
    }
}
