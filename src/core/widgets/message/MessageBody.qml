import QtQuick
import QtQuick.Controls
import Halvory

// The content of an ordinary message bubble: the sender's name (and the
// topic chip) when asked, then the body's blocks. Rich text is selectable;
// its selection is reported for replies and forwards, its links go to
// `linkActivated`.
Column {
    id: body
    required property MessageListModel listModel
    required property double messageId
    property string senderFullName: ""
    property string subject: ""
    property bool showSenderName: true
    property bool showTopic: false
    property bool isSkeleton: false
    property real maxWidth: 400
    property string selectedText: ""
    signal linkActivated(string link)
    signal topicTapped()
    spacing: 2

    Row {
        visible: body.showSenderName
        spacing: 6
        Label {
            objectName: "senderName"
            visible: !body.isSkeleton
            text: body.senderFullName
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Theme.colors.primary
        }
        Rectangle { visible: body.isSkeleton; width: 80; height: 10; radius: 4; color: Theme.colors.divider }
        Row {
            objectName: "topicChip"
            visible: body.showTopic && body.subject !== "" && !body.isSkeleton
            spacing: 4
            Rectangle { width: 2; height: 14; color: Theme.colors.primary; anchors.verticalCenter: parent.verticalCenter }
            Label {
                text: "# " + body.subject
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.tertiaryText
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: body.topicTapped() }
            }
        }
    }

    Rectangle { visible: body.isSkeleton; width: 150; height: 14; radius: 4; color: Theme.colors.divider }

    Repeater {
        model: MessageBlocksModel { source: body.isSkeleton ? null : body.listModel; messageId: body.messageId }
        delegate: Loader {
            id: block
            required property int kind
            required property string text
            required property string imageUrl
            required property string thumbnailUrl
            required property int imageWidth
            required property int imageHeight
            required property string href
            sourceComponent: kind === MessageBlocksModel.RichText ? richText
                           : kind === MessageBlocksModel.Image ? image
                           : kind === MessageBlocksModel.Video ? video
                           : kind === MessageBlocksModel.FileTile ? fileTile
                           : kind === MessageBlocksModel.SpoilerHeader ? spoilerHeader
                           : kind === MessageBlocksModel.Spoiler ? spoilerContent : null

            Component {
                id: richText
                TextEdit {
                    objectName: "messageText"
                    width: Math.max(30, Math.min(body.maxWidth, implicitWidth))
                    readOnly: true
                    selectByMouse: true
                    persistentSelection: false
                    textFormat: TextEdit.RichText
                    wrapMode: TextEdit.Wrap
                    text: block.text
                    color: Theme.colors.primaryText
                    selectionColor: Theme.colors.primaryContainer
                    selectedTextColor: Theme.colors.onPrimaryContainer
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    onSelectedTextChanged: body.selectedText = selectedText
                    onLinkActivated: link => body.linkActivated(link)
                    HoverHandler { cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor }
                }
            }
            Component {
                id: image
                AuthorizedImage {
                    imageUrl: block.imageUrl
                    thumbnailUrl: block.thumbnailUrl
                    imageWidth: Math.min(block.imageWidth, body.maxWidth)
                    imageHeight: block.imageWidth > body.maxWidth && block.imageHeight > 0
                                 ? block.imageHeight * body.maxWidth / block.imageWidth : block.imageHeight
                }
            }
            Component {
                id: video
                AuthorizedMedia { href: block.href }
            }
            Component {
                id: fileTile
                MessageDownloadTile { href: block.href; label: block.text }
            }
            Component {
                id: spoilerHeader
                Label {
                    text: Texts.tr.contextMenu.spoiler + ": " + block.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: Theme.colors.primaryText
                    bottomPadding: 2
                }
            }
            Component {
                id: spoilerContent
                MessageSpoiler { text: block.text; width: body.maxWidth }
            }
        }
    }
}
