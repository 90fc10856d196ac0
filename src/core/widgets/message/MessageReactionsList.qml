pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The reaction chips under a message: emoji and count, the own ones
// highlighted; a tap removes the own reaction or adds it.
Flow {
    id: chips
    objectName: "messageReactions"
    required property MessageListModel listModel
    required property double messageId
    property double myUserId: -1
    property real maxWidth: 300
    signal chipTapped(string emojiName, bool mine)
    // The chips side by side, wrapping only past maxWidth. Measured from the
    // chips themselves: the Flow's implicitWidth comes from its last layout,
    // and a first layout at width 0 (one chip a line) would keep it there.
    property int madeChips: 0
    readonly property real lineWidth: {
        // Read so that each chip made or gone measures anew.
        if (chips.madeChips <= 0)
            return 0
        let total = 0
        for (let i = 0; i < chipRepeater.count; ++i) {
            const chip = chipRepeater.itemAt(i)
            if (chip !== null)
                total += chip.implicitWidth + (total > 0 ? chips.spacing : 0)
        }
        return total
    }
    width: Math.min(maxWidth, lineWidth)
    spacing: 6

    Repeater {
        id: chipRepeater
        onItemAdded: ++chips.madeChips
        onItemRemoved: --chips.madeChips
        model: ReactionChipsModel { source: chips.listModel; messageId: chips.messageId; myUserId: chips.myUserId }
        delegate: Rectangle {
            id: chip
            required property string emojiName
            required property string emoji
            required property int reactionCount
            required property bool mine
            objectName: "reactionChip_" + emojiName
            implicitWidth: content.implicitWidth + 16
            implicitHeight: content.implicitHeight + 6
            radius: height / 2
            color: mine ? Theme.colors.primaryContainer : "transparent"
            border.width: 2
            border.color: mine ? Theme.colors.primary : Theme.colors.divider
            Behavior on color { ColorAnimation { duration: 300 } }
            Row {
                id: content
                anchors.centerIn: parent
                spacing: 4
                UnicodeEmoji { emoji: chip.emoji; size: 16; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    objectName: "reactionCount"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: String(chip.reactionCount)
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: chip.mine ? Font.DemiBold : Font.Normal
                    color: Theme.colors.primaryText
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: chips.chipTapped(chip.emojiName, chip.mine)
            }
        }
    }
}
