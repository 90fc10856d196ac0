pragma ComponentBehavior: Bound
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
            textFormat: Text.PlainText
            text: body.senderFullName
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Theme.colors.senderName
        }
        Rectangle { visible: body.isSkeleton; width: 80; height: 10; radius: 4; color: Theme.colors.divider }
        Row {
            objectName: "topicChip"
            visible: body.showTopic && body.subject !== "" && !body.isSkeleton
            spacing: 4
            Rectangle { width: 2; height: 14; color: Theme.colors.primary; anchors.verticalCenter: parent.verticalCenter }
            Label {
                textFormat: Text.PlainText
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
            required property string quoteHeader
            required property string foreignHost
            // Sizes follow the body's width as bindings: a row is often
            // made before its list has its final width.
            Component.onCompleted: {
                if (kind === MessageBlocksModel.RichText)
                    setSource("MessageTextBlock.qml", { html: block.text })
                else if (kind === MessageBlocksModel.Image && block.foreignHost !== "")
                    setSource("MessageForeignImage.qml", { imageUrl: block.imageUrl, thumbnailUrl: block.thumbnailUrl,
                                                           host: block.foreignHost })
                else if (kind === MessageBlocksModel.Image)
                    setSource("../media/AuthorizedImage.qml", { imageUrl: block.imageUrl, thumbnailUrl: block.thumbnailUrl })
                else if (kind === MessageBlocksModel.Video)
                    setSource("../media/AuthorizedMedia.qml", { href: block.href })
                else if (kind === MessageBlocksModel.FileTile)
                    setSource("MessageDownloadTile.qml", { href: block.href, label: block.text })
                else if (kind === MessageBlocksModel.SpoilerHeader)
                    setSource("MessageSpoilerHeader.qml", { header: block.text })
                else if (kind === MessageBlocksModel.Spoiler)
                    setSource("MessageSpoiler.qml", { text: block.text })
                else if (kind === MessageBlocksModel.Quote)
                    setSource("MessageQuote.qml", { header: block.quoteHeader, html: block.text })
            }
            onLoaded: {
                const image = block.item as AuthorizedImage
                if (image !== null) {
                    image.imageWidth = Qt.binding(() => Math.min(block.imageWidth, body.maxWidth))
                    image.imageHeight = Qt.binding(() => block.imageWidth > body.maxWidth && block.imageHeight > 0
                                                         ? block.imageHeight * body.maxWidth / block.imageWidth
                                                         : block.imageHeight)
                    return
                }
                const foreign = block.item as MessageForeignImage
                if (foreign !== null) {
                    foreign.imageWidth = Qt.binding(() => Math.min(block.imageWidth, body.maxWidth))
                    foreign.imageHeight = Qt.binding(() => block.imageWidth > body.maxWidth && block.imageHeight > 0
                                                           ? block.imageHeight * body.maxWidth / block.imageWidth
                                                           : block.imageHeight)
                    return
                }
                const spoiler = block.item as MessageSpoiler
                if (spoiler !== null) {
                    spoiler.width = Qt.binding(() => body.maxWidth)
                    return
                }
                const quote = block.item as MessageQuote
                if (quote !== null) {
                    quote.maxWidth = Qt.binding(() => body.maxWidth)
                    quote.linkActivated.connect(link => body.linkActivated(link))
                    quote.selectedTextChanged.connect(() => { body.selectedText = quote.selectedText })
                    return
                }
                const text = block.item as MessageTextBlock
                if (text === null)
                    return
                text.maxWidth = Qt.binding(() => body.maxWidth)
                text.linkActivated.connect(link => body.linkActivated(link))
                text.selectedTextChanged.connect(() => { body.selectedText = text.selectedText })
            }
        }
    }
}
