import QtQuick
import QtQuick.Controls
import Halvory

// "# topic" after an orange bar; nothing without a topic.
Row {
    id: title
    property var topicName: null
    readonly property bool hasTopic: topicName !== null && topicName !== undefined
    visible: hasTopic
    spacing: 12
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 3
        height: 16
        radius: 1.5
        color: "#FF8438"
    }
    Label {
        textFormat: Text.PlainText
        text: "# " + (title.topicName || "")
        color: Theme.colors.tertiaryText
        font.family: Theme.fontFamily
        font.pixelSize: App.screenSize(Window.width) >= 3 ? 14 : 16
    }
}
