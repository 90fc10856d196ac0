import QtQuick
import Halvory

// The newest message of a chat or topic as one line: the model's styled
// text (escaped text, mentions bold in the theme's primary colour, emoji as
// characters or pictures), cut with an ellipsis. Styled text elides; rich
// text would not.
Text {
    id: preview
    objectName: "messagePreview"
    property bool wideLayout: true
    width: wideLayout ? 200 : 240
    height: 18
    topPadding: 1
    bottomPadding: 1
    textFormat: Text.StyledText
    elide: Text.ElideRight
    maximumLineCount: 1
    wrapMode: Text.NoWrap
    verticalAlignment: Text.AlignVCenter
    // The text engine places a picture before it cuts the line: one that
    // falls past the ellipsis would still be drawn beyond the line's end.
    clip: text.indexOf("<img ") >= 0
    color: Theme.colors.secondaryText
    font.family: Theme.fontFamily
    font.pixelSize: 13
}
