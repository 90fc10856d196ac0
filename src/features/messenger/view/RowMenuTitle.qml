import QtQuick
import QtQuick.Controls
import Halvory

// The first line of a row menu: what it acts on, so a chat that moved in
// the list meanwhile is never mistaken for another. An entry's height.
Item {
    id: title
    property string text: ""
    implicitHeight: 36
    Label {
        textFormat: Text.PlainText
        objectName: "rowMenuTitle"
        anchors.fill: parent
        leftPadding: 12
        rightPadding: 12
        verticalAlignment: Text.AlignVCenter
        text: title.text
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.colors.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
}
