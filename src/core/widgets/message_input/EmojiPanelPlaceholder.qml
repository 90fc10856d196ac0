import QtQuick
import Halvory

// Stands in for the emoji picker until it joins the module: the picker's
// API (searchEnabled, emojiPicked) over a few fixed emoji.
Rectangle {
    id: placeholder
    property bool searchEnabled: true
    signal emojiPicked(string name, string unicode)
    color: Theme.colors.surfaceContainerHighest
    radius: 12
    Row {
        anchors.centerIn: parent
        spacing: 12
        Repeater {
            model: [["grinning", "😀"], ["thumbs_up", "👍"], ["heart", "❤️"], ["tada", "🎉"]]
            delegate: Text {
                required property var modelData
                objectName: "emojiCell_" + modelData[0]
                text: modelData[1]
                font.pixelSize: 28
                MouseArea {
                    anchors.fill: parent
                    onClicked: placeholder.emojiPicked(parent.modelData[0], parent.modelData[1])
                }
            }
        }
    }
}
