import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One topic under an unfolded channel row: the channel's colour bar, "# "
// and the name (whole in the tooltip), the last sender and the preview, and
// the unread count, grey for a muted topic or channel. Highlighted when its
// name is the selected topic; a secondary press asks for its menu.
Rectangle {
    id: row
    property string topicName
    property string senderName
    property string preview
    property int unreadCount
    property string chatColor
    property bool greyBadge
    property bool topicMuted
    property bool placeholder
    property bool selected
    property bool wideLayout: true
    signal tapped()
    signal menuRequested(real x, real y)
    implicitHeight: 76
    color: selected || hover.hovered ? Theme.colors.selectedCardBackground : Theme.colors.cardBackground

    HoverHandler { id: hover }
    TapHandler {
        enabled: !row.placeholder
        acceptedButtons: Qt.LeftButton
        onTapped: row.tapped()
    }
    TapHandler {
        enabled: !row.placeholder
        acceptedButtons: Qt.RightButton
        onPressedChanged: if (pressed) row.menuRequested(point.position.x, point.position.y)
    }

    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.leftMargin: 38
        anchors.verticalCenter: parent.verticalCenter
        width: 3
        height: 47
        radius: 1.5
        color: row.chatColor.length > 0 ? row.chatColor : "#FF8438"
    }

    ColumnLayout {
        opacity: row.placeholder ? 0.4 : 1
        anchors.left: bar.right
        anchors.leftMargin: 10
        anchors.right: badge.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        // The title, and the muted mark just after its text: placed by
        // hand, as the chat row's marks are, so it never lands on the "#".
        Item {
            Layout.fillWidth: true
            implicitHeight: topicTitle.implicitHeight
            Label {
                id: topicTitle
                objectName: "topicTitle"
                width: Math.max(0, parent.width - (row.topicMuted ? mutedMark.width + 6 : 0))
                textFormat: Text.PlainText
                text: "# " + row.topicName
                elide: Text.ElideRight
                color: Theme.colors.primaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                ToolTip.visible: hover.hovered && topicTitle.truncated
                ToolTip.text: row.topicName
            }
            // Our own icon: the platform may have no emoji font.
            Image {
                id: mutedMark
                objectName: "topicMutedMark"
                x: Math.ceil(topicTitle.contentWidth) + 6
                anchors.verticalCenter: topicTitle.verticalCenter
                width: 14
                height: 14
                visible: row.topicMuted
                sourceSize.width: 14
                sourceSize.height: 14
                source: App.icon("visibility_off", "#5C5855")
            }
        }
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: row.senderName
            elide: Text.ElideRight
            color: Theme.colors.primary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        MessagePreview {
            objectName: "topicPreview"
            Layout.preferredWidth: width
            Layout.maximumWidth: row.width - 110
            wideLayout: row.wideLayout
            text: row.preview
        }
    }

    UnreadBadge {
        id: badge
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        count: row.unreadCount
        muted: row.greyBadge
    }
}
