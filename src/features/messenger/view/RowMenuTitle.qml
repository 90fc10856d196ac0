import QtQuick
import QtQuick.Controls
import Halvory

// The first line of a row menu: what it acts on, so a chat that moved in
// the list meanwhile is never mistaken for another. An entry's height.
Label {
    id: title
    objectName: "rowMenuTitle"
    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    maximumLineCount: 1
    color: Theme.colors.secondaryText
    font.family: Theme.fontFamily
    font.pixelSize: 13
    font.weight: Font.DemiBold
}
