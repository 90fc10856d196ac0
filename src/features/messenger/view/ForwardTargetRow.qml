import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One row of the forward list: a chat (a channel only unfolds by its
// arrow), one topic of an unfolded channel, or a placeholder while its
// topics load.
Item {
    id: row
    required property int index
    required property int kind
    required property double chatId
    required property string title
    required property string topicName
    required property string senderName
    required property string preview
    required property string time
    required property int unreadCount
    required property string avatarUrl
    required property string chatColor
    required property bool isChannel
    required property bool isPinned
    required property bool isMuted
    required property bool isExpanded
    property bool wideLayout: true
    signal chosen(int row)
    signal arrowTapped(double chatId)

    readonly property bool isChat: kind === ChatListRows.Kind.chat
    readonly property bool isPlaceholder: kind === ChatListRows.Kind.topicPlaceholder
    objectName: isChat ? "forwardChat_" + title : (isPlaceholder ? "forwardPlaceholder" : "forwardTopic_" + title)
    implicitHeight: isChat ? Math.max(65, chatContent.implicitHeight + 16) : 76

    // ---- a chat
    Rectangle {
        id: chatCard
        visible: row.isChat
        anchors.fill: parent
        radius: 8
        color: chatTap.pressed || chatHover.hovered ? Theme.colors.selectedCardBackground
                                                    : Theme.colors.cardBackground
        // An unfolded channel joins its topics below.
        Rectangle {
            visible: row.isExpanded
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
        HoverHandler { id: chatHover }
        TapHandler {
            id: chatTap
            onTapped: row.chosen(row.index)
        }
        RowLayout {
            id: chatContent
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 10
            UserAvatar {
                size: row.wideLayout ? 30 : 40
                imageUrl: row.avatarUrl
                fallbackColor: row.chatColor.length > 0 ? row.chatColor : Theme.colors.primaryContainer
                fallbackIcon: "person"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Label {
                    Layout.fillWidth: true
                    Layout.maximumWidth: 185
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
                    Layout.maximumWidth: 200
                    textFormat: Text.PlainText
                    text: row.senderName
                    elide: Text.ElideRight
                    color: Theme.colors.primary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                // Its width comes from the layout: a binding on its own width
                // would let a long preview push the time and badge out.
                MessagePreview {
                    Layout.fillWidth: true
                    Layout.maximumWidth: row.wideLayout ? 200 : 240
                    wideLayout: row.wideLayout
                    text: row.preview
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
                spacing: 2
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 2
                    Image {
                        visible: row.isPinned
                        sourceSize.width: 14
                        sourceSize.height: 14
                        source: App.icon("pinned", Theme.colors.secondaryText)
                    }
                    Label {
                        visible: !row.isChannel
                        textFormat: Text.PlainText
                        text: row.time
                        color: Theme.colors.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                    ToolButton {
                        objectName: "forwardExpand"
                        visible: row.isChannel
                        implicitWidth: 24
                        implicitHeight: 24
                        icon.source: App.icon("arrow_down", Theme.colors.primaryText)
                        icon.width: 16
                        icon.height: 16
                        rotation: row.isExpanded ? 180 : 0
                        Behavior on rotation { NumberAnimation { duration: 200 } }
                        onClicked: row.arrowTapped(row.chatId)
                    }
                }
                UnreadBadge {
                    Layout.alignment: Qt.AlignRight
                    count: row.unreadCount
                    muted: row.isMuted
                }
            }
        }
    }

    // ---- a topic, or its placeholder
    Rectangle {
        visible: !row.isChat
        anchors.fill: parent
        anchors.leftMargin: 12
        color: topicTap.pressed || topicHover.hovered ? Theme.colors.selectedCardBackground
                                                      : Theme.colors.cardBackground
        HoverHandler { id: topicHover; enabled: !row.isPlaceholder }
        TapHandler {
            id: topicTap
            enabled: !row.isPlaceholder
            onTapped: row.chosen(row.index)
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 10
            Rectangle {
                width: 3
                height: 47
                radius: 1.5
                color: row.chatColor.length > 0 ? row.chatColor : "#FF8438"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                // The skeleton effect of a loading topic.
                SequentialAnimation on opacity {
                    running: row.isPlaceholder && row.visible
                    loops: Animation.Infinite
                    NumberAnimation { from: 1; to: 0.4; duration: 600 }
                    NumberAnimation { from: 0.4; to: 1; duration: 600 }
                }
                Label {
                    id: topicTitle
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: "# " + row.title
                    elide: Text.ElideRight
                    color: Theme.colors.primaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    HoverHandler { id: titleHover }
                    ToolTip.visible: titleHover.hovered && !row.isPlaceholder
                    ToolTip.text: row.title
                }
                Label {
                    Layout.fillWidth: true
                    visible: row.senderName.length > 0
                    textFormat: Text.PlainText
                    text: row.senderName
                    elide: Text.ElideRight
                    color: Theme.colors.primary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                MessagePreview {
                    Layout.fillWidth: true
                    wideLayout: row.wideLayout
                    text: row.preview
                }
            }
            UnreadBadge {
                count: row.unreadCount
                muted: row.isMuted
            }
        }
    }
}
