pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The menu of one message: quick reactions with a "+" that swaps in the
// emoji picker, then the message's actions. It hangs below the pointer when
// more than 340 px are left beneath it, else above; an own message's menu
// hangs to the left of the pointer. An action closes it at once; a tap
// outside closes it animated.
AnimatedOverlay {
    id: menu
    objectName: "messageContextMenu"
    required property MessageRowActions actions
    property bool isStarred: false
    property bool isMyMessage: false
    property double messageId: -1
    property point position: Qt.point(0, 0)
    property bool pickerShown: false
    signal reply()
    signal edit()
    signal copy()
    signal forward()
    signal toggleStar()
    signal deleteMessage()
    signal select()
    signal showReaders()
    signal emojiSelected(string name)
    signal closeRequested()

    readonly property bool downward: height - position.y - 8 > 340
    function horizontalOffset(value: real): real {
        const highest = width - 308
        return highest < 8 ? 8 : Math.max(8, Math.min(highest, value))
    }
    leftOffset: isMyMessage ? NaN : horizontalOffset(position.x)
    rightOffset: isMyMessage ? horizontalOffset(width - position.x) : NaN
    topOffset: downward ? position.y : NaN
    bottomOffset: downward ? NaN : height - position.y
    scaleOrigin: Qt.point(isMyMessage ? 1 : 0, downward ? 0 : 1)
    onClosed: closeRequested()

    component ActionTile: Item {
        id: tile
        property string icon: ""
        property string text: ""
        signal tapped()
        width: parent ? parent.width : 464
        height: 36
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Image {
                anchors.verticalCenter: parent.verticalCenter
                sourceSize.width: 28
                sourceSize.height: 28
                source: App.icon(tile.icon, Theme.colors.inactiveIcon)
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: tile.text
                font.family: Theme.fontFamily
                font.weight: Font.Medium
                color: Theme.colors.primaryText
            }
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: tile.tapped()
        }
    }

    function act(action: var) {
        action()
        menu.closeRequested()
    }

    Item {
        width: Math.min(menu.pickerShown ? 600 : 480, menu.maxCardWidth)
        height: Math.min(menu.pickerShown ? 300 : list.implicitHeight + 16, menu.maxCardHeight)

        EmojiPicker {
            objectName: "menuEmojiPicker"
            visible: menu.pickerShown
            anchors.fill: parent
            emojiSize: 22
            onEmojiPicked: (name, unicode) => menu.act(() => menu.emojiSelected(name))
        }

        Column {
            id: list
            visible: !menu.pickerShown
            x: 8
            y: 8
            width: parent.width - 16

            Row {
                objectName: "quickReactions"
                width: parent.width
                height: 36
                spacing: (width - 7 * 28) / 6
                Repeater {
                    model: menu.actions.quickReactionNames
                    delegate: Item {
                        id: quick
                        required property int index
                        required property string modelData
                        objectName: "quickReaction_" + modelData
                        width: 28
                        height: 36
                        UnicodeEmoji {
                            anchors.centerIn: parent
                            size: 20
                            emoji: menu.actions.quickReactionEmoji[quick.index]
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: menu.act(() => menu.emojiSelected(quick.modelData))
                        }
                    }
                }
                Item {
                    objectName: "morePicker"
                    width: 28
                    height: 36
                    Label {
                        anchors.centerIn: parent
                        text: "+"
                        font.pixelSize: 20
                        color: Theme.colors.onSurface
                        opacity: 0.3
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: menu.pickerShown = !menu.pickerShown
                    }
                }
            }
            Item { width: 1; height: 10 }

            ActionTile { objectName: "menuReaders"; icon: "visibility"; text: Texts.tr.contextMenu.viewedBy; onTapped: menu.act(() => menu.showReaders()) }
            ActionTile { objectName: "menuReply"; icon: "reply_icon"; text: Texts.tr.contextMenu.reply; onTapped: menu.act(() => menu.reply()) }
            ActionTile { objectName: "menuEdit"; visible: menu.isMyMessage; icon: "edit_icon"; text: Texts.tr.contextMenu.edit; onTapped: menu.act(() => menu.edit()) }
            ActionTile { objectName: "menuCopy"; icon: "file_copy_icon"; text: Texts.tr.contextMenu.copy; onTapped: menu.act(() => menu.copy()) }
            ActionTile { objectName: "menuForward"; icon: "forward_icon"; text: Texts.tr.contextMenu.forward; onTapped: menu.act(() => menu.forward()) }
            ActionTile {
                objectName: "menuStar"
                icon: menu.isStarred ? "selected_bookmark_icon" : "new_bookmark"
                text: menu.isStarred ? Texts.tr.contextMenu.unmarkAsImportant : Texts.tr.contextMenu.markAsImportant
                onTapped: menu.act(() => menu.toggleStar())
            }
            ActionTile { objectName: "menuDelete"; visible: menu.isMyMessage; icon: "delete_icon"; text: Texts.tr.contextMenu.delete; onTapped: menu.act(() => menu.deleteMessage()) }
            ActionTile { objectName: "menuSelect"; icon: "check_circle"; text: Texts.tr.contextMenu.select; onTapped: menu.act(() => menu.select()) }
        }
    }
}
