import QtQuick
import Halvory

// A quote of another message: a bar at its left on a tinted background,
// its introducing line ("X wrote:") on top, then the quoted text. Both
// are the body's rich text: selectable, their links go to the body.
Rectangle {
    id: quote
    objectName: "messageQuote"
    property string header: ""
    property string html: ""
    property real maxWidth: 0
    readonly property string selectedText: headerText.selectedText !== "" ? headerText.selectedText : bodyText.selectedText
    signal linkActivated(string link)

    readonly property real inner: maxWidth > 0 ? Math.max(30, maxWidth - 18) : 0
    implicitWidth: Math.max(headerText.visible ? headerText.width : 0, bodyText.visible ? bodyText.width : 0) + 18
    implicitHeight: column.implicitHeight + 12
    width: implicitWidth
    height: implicitHeight
    radius: 4
    color: Qt.alpha(Theme.colors.primary, Theme.dark ? 0.16 : 0.08)

    Rectangle {
        objectName: "messageQuoteBar"
        width: 3
        height: parent.height
        radius: 1.5
        color: Theme.colors.primary
    }

    Column {
        id: column
        x: 11
        y: 6
        spacing: 2
        MessageTextBlock {
            id: headerText
            objectName: "messageQuoteHeader"
            visible: quote.header !== ""
            html: quote.header
            maxWidth: quote.inner
            color: Theme.colors.secondaryText
            font.pixelSize: 13
            onLinkActivated: link => quote.linkActivated(link)
        }
        MessageTextBlock {
            id: bodyText
            objectName: "messageQuoteText"
            visible: quote.html !== ""
            html: quote.html
            maxWidth: quote.inner
            onLinkActivated: link => quote.linkActivated(link)
        }
    }
}
