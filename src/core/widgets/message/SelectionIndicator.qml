import QtQuick
import Halvory

// The selection circle of a row in selection mode.
Item {
    id: indicator
    objectName: "selectionIndicator"
    property bool isSelected: false
    implicitWidth: 30
    implicitHeight: 30

    Image {
        anchors.centerIn: parent
        sourceSize.width: 20
        sourceSize.height: 20
        source: App.icon("circle_selected_green")
        opacity: indicator.isSelected ? 1 : 0
        scale: indicator.isSelected ? 1 : 0.6
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 18
        height: 18
        radius: 9
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.secondaryText
        opacity: indicator.isSelected ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InCubic } }
    }
}
