import QtQuick
import QtQuick.Controls
import Halvory

// A chat list row of the chat kind: avatar, title with the pinning spinner
// and the muted mark, a channel's last sender, the preview (or, while the
// chat has a draft, "Draft:" in the error colour and the draft's first line,
// so an unsent text is seen from the list); on the right the pin mark, a
// channel's fold arrow (wide) or the time, and the unread count. The
// selected chat's row is highlighted; a secondary press asks for its menu.
// Its texts read the row's values directly: a row the list reuses for
// another chat sets each value once, with no second copy to keep in step.
Rectangle {
    id: row
    required property ChatListEntry entry
    readonly property bool selected: entry.chatId === entry.selectedChatId

    implicitHeight: Math.max(65, Math.max(avatar.height, texts.implicitHeight, side.height) + 16)
    radius: 8
    color: selected || hover.hovered ? Theme.colors.selectedCardBackground : Theme.colors.cardBackground

    // The unfolded topics join the row from below.
    Rectangle {
        visible: row.entry.isExpanded && row.entry.wideLayout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: row.radius
        color: row.color
    }

    Rectangle {
        objectName: "selectedChatMark"
        visible: row.entry.isTopicsPaneOpen && row.selected
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 40
        color: Theme.colors.divider
    }

    HoverHandler { id: hover }
    // A double click is one choice: its second tap would fold the channel
    // the first one is opening.
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: if (tapCount === 1) row.entry.chatTapped(row.entry.chatId)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onPressedChanged: if (pressed) row.entry.chatMenuRequested(row, point.position.x, point.position.y, row.entry.chatId)
    }

    // Anchors and positioners, not Layouts: a row the list reuses for
    // another chat lays each text out once, in a width that does not wait
    // for the text's own size (a Layout would size the text to its new
    // length and so lay it out a second time).
    UserAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        size: row.entry.wideLayout ? 30 : 40
        imageUrl: row.entry.avatarUrl
        fallbackColor: row.entry.chatColor.length > 0 ? row.entry.chatColor : Theme.colors.primaryContainer
        fallbackIcon: "account_circle"
    }

    // Takes all the room between the avatar and the right column, so every
    // row's text starts at the same place whatever its parts' widths.
    Column {
        id: texts
        anchors.left: avatar.right
        anchors.leftMargin: 10
        anchors.right: side.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        // The preview's and the draft's width: the row's own less the right
        // column's share.
        readonly property real lineWidth: Math.min(row.entry.wideLayout ? 200 : 240, row.width - 106, width)

        // The title, then the pinning spinner and the muted mark right behind
        // its text.
        Item {
            width: texts.width
            height: title.implicitHeight
            // One mark and the gap before it.
            readonly property int markRoom: 18
            Label {
                id: title
                objectName: "chatTitle"
                width: Math.max(0, Math.min(185, parent.width - (pinning.active ? parent.markRoom : 0)
                                                 - (muted.visible ? parent.markRoom : 0)))
                textFormat: Text.PlainText
                text: row.entry.title
                elide: Text.ElideRight
                color: Theme.colors.primaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: row.entry.wideLayout ? Font.Normal : Font.Medium
            }
            // Our ring: Material's pads itself away at this size. Made
            // while a pin request runs only: its canvas is no small item.
            Loader {
                id: pinning
                x: Math.ceil(title.contentWidth) + 4
                anchors.verticalCenter: title.verticalCenter
                visible: row.entry.isPinning
                active: row.entry.isPinning
                sourceComponent: ProgressRing {
                    objectName: "chatPinning"
                    value: -1
                    lineWidth: 2
                    implicitWidth: 14
                    implicitHeight: 14
                }
            }
            // Our own icons: the platform may have no emoji font.
            Image {
                id: muted
                objectName: "chatMuted"
                x: pinning.x + (pinning.active ? parent.markRoom : 0)
                anchors.verticalCenter: title.verticalCenter
                visible: row.entry.isMuted
                sourceSize.width: 14
                sourceSize.height: 14
                source: App.icon("visibility_off", "#5C5855")
            }
        }
        Label {
            objectName: "chatSender"
            visible: row.entry.isChannel && row.entry.senderName.length > 0
            width: Math.min(200, texts.width)
            textFormat: Text.PlainText
            // A hidden label lays out no text.
            text: row.entry.isChannel ? row.entry.senderName : ""
            elide: Text.ElideRight
            color: Theme.colors.primary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        MessagePreview {
            objectName: "chatPreview"
            visible: row.entry.draft.length === 0
            width: texts.lineWidth
            wideLayout: row.entry.wideLayout
            text: row.entry.draft.length === 0 ? row.entry.preview : ""
        }
        Row {
            objectName: "chatDraft"
            visible: row.entry.draft.length > 0
            width: texts.lineWidth
            height: 18
            spacing: 4
            Label {
                id: draftMark
                objectName: "chatDraftMark"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: Texts.tr.drafts.mark
                color: Theme.colors.error
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Label {
                objectName: "chatDraftText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, parent.width - draftMark.width - parent.spacing)
                textFormat: Text.PlainText
                text: row.entry.draft.split("\n")[0]
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.colors.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
    }

    // The time (or a channel's fold arrow) above the unread count, kept clear
    // of the row's edges.
    Item {
        id: side
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(marks.implicitWidth, badge.implicitWidth)
        height: row.entry.isChannel ? 52 : 49
        Row {
            id: marks
            anchors.right: parent.right
            anchors.top: parent.top
            spacing: 2
            Image {
                objectName: "chatPinned"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.entry.isPinned
                sourceSize.width: 14
                sourceSize.height: 14
                source: App.icon("pinned", Theme.colors.secondaryText)
            }
            Label {
                objectName: "chatTime"
                anchors.verticalCenter: parent.verticalCenter
                visible: !(row.entry.isChannel && row.entry.wideLayout)
                textFormat: Text.PlainText
                text: row.entry.isChannel && row.entry.wideLayout ? "" : row.entry.time
                color: Theme.colors.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                // A time needs no shaping engine.
                font.preferShaping: false
            }
            ToolButton {
                objectName: "chatExpand"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.entry.isChannel && row.entry.wideLayout
                implicitWidth: 24
                implicitHeight: 24
                icon.source: App.icon("arrow_down", Theme.colors.primaryText)
                icon.width: 16
                icon.height: 16
                rotation: row.entry.isExpanded ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: 200 } }
                onClicked: row.entry.rows.toggleExpanded(row.entry.chatId)
            }
        }
        UnreadBadge {
            id: badge
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            count: row.entry.unreadCount
            muted: row.entry.isMuted
        }
    }
}
