import QtQuick
import Halvory

// Rich text of a message body: read-only, selectable; links and the
// selection are reported to the body.
TextEdit {
    id: block
    objectName: "messageText"
    property real maxWidth: 400
    width: Math.max(30, Math.min(maxWidth, implicitWidth))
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
