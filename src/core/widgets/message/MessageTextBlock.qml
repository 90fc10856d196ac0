import QtQuick
import Halvory

// Rich text of a message body: read-only, selectable; links and the
// selection are reported to the body.
TextEdit {
    id: block
    objectName: "messageText"
    // Unknown (0) until the row is laid out: one line meanwhile, so the row
    // never starts a word per line tall.
    property real maxWidth: 0
    // The converted markup. Links and mentions take the theme's accent, as
    // rich text would draw them in the platform's link blue, unreadable on
    // the dark theme; the final accent, not the animated one, as the text
    // is laid out anew whenever it changes. Every anchor the converter
    // writes starts "<a" and text inside is escaped, so nothing else matches.
    property string html: ""
    text: html.replace(/<a(?=[ >])/g, "<a style=\"color:" + Theme.accent + "\"")
    width: maxWidth > 0 ? Math.max(30, Math.min(maxWidth, implicitWidth)) : implicitWidth
    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    color: Theme.colors.primaryText
    selectionColor: Theme.colors.primaryContainer
    selectedTextColor: Theme.colors.onPrimaryContainer
    font.family: Theme.fontFamily
    font.pixelSize: 14
    // The cursor from an area taking no button: a handler here would make
    // the text take every button, and a right press on it could then stay
    // with the text instead of opening the message's menu.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: block.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}
