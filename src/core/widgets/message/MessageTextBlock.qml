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
    HoverHandler { cursorShape: block.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor }
}
