import QtQuick
import QtQuick.Controls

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
        text: "# " + (title.topicName || "")
        color: theme.colors.tertiaryText
        font.family: theme.fontFamily
        font.pixelSize: app.screenSize(Window.width) >= 3 ? 14 : 16
    }
}
