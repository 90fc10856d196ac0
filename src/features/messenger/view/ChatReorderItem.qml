import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One pinned chat in pin-order editing: avatar, title, a channel's last
// sender and the preview on a card, and the drag handle. Only the handle
// moves the row: dragged, the row floats with the pointer; dropped, it
// tells how many rows it passed.
Rectangle {
    id: row
    required property int index
    required property double chatId
    required property string title
    required property string senderName
    required property string preview
    required property string avatarUrl
    required property string chatColor
    required property bool isChannel
    property bool wideLayout: true
    // Rows passed, down positive; the list applies it on the drop.
    signal dropped(int from, int steps)
    objectName: "pinnedReorderRow_" + index
    implicitHeight: 65
    radius: 8
    color: Theme.colors.cardBackground
    z: handleDrag.active ? 10 : 0
    transform: Translate { y: handleDrag.active ? handleDrag.activeTranslation.y : 0 }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 4
        spacing: 10
        UserAvatar {
            size: 30
            imageUrl: row.avatarUrl
            fallbackColor: row.chatColor.length > 0 ? row.chatColor : Theme.colors.primaryContainer
            fallbackIcon: "account_circle"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.title
                elide: Text.ElideRight
                color: Theme.colors.primaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Label {
                visible: row.isChannel && row.senderName.length > 0
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.senderName
                elide: Text.ElideRight
                color: Theme.colors.primary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            MessagePreview {
                Layout.preferredWidth: width
                Layout.maximumWidth: row.width - 100
                wideLayout: row.wideLayout
                text: row.preview
            }
        }
        Item {
            id: handle
            objectName: "dragHandle"
            Layout.preferredWidth: 32
            Layout.fillHeight: true
            Label {
                anchors.centerIn: parent
                text: "\u2261"
                color: Theme.colors.secondaryText
                font.pixelSize: 22
            }
            HoverHandler { cursorShape: Qt.OpenHandCursor }
            DragHandler {
                id: handleDrag
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onActiveChanged: {
                    if (!active)
                        row.dropped(row.index, Math.round(lastTranslation / row.height))
                }
                property real lastTranslation: 0
                onActiveTranslationChanged: lastTranslation = activeTranslation.y
            }
        }
    }
}
