import QtQuick
import QtQuick.Controls
import Halvory

// Shown in place of the composer while no topic is chosen.
Rectangle {
    implicitHeight: 60
    color: "transparent"
    Rectangle {
        width: parent.width
        height: 1
        color: Theme.colors.onBackground
        opacity: 0.1
    }
    Label {
        objectName: "inputBannerText"
        anchors.centerIn: parent
        text: Texts.tr.input.selectTopicBanner
        color: Theme.colors.onBackground
        font.family: Theme.fontFamily
        font.pixelSize: 16
    }
}
