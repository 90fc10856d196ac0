import QtQuick
import QtQuick.Controls

// Shown in place of the composer while no topic is chosen.
Rectangle {
    implicitHeight: 60
    color: "transparent"
    Rectangle {
        width: parent.width
        height: 1
        color: theme.colors.onBackground
        opacity: 0.1
    }
    Label {
        objectName: "inputBannerText"
        anchors.centerIn: parent
        text: texts.tr.input.selectTopicBanner
        color: theme.colors.onBackground
        font.family: theme.fontFamily
        font.pixelSize: 16
    }
}
