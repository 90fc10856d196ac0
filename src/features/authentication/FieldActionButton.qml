import QtQuick
import QtQuick.Controls
import Halvory

// A small icon button at the end of a text field, with a tooltip that is
// also its accessible name.
ToolButton {
    id: button
    property string iconName: ""
    property string tooltip: ""
    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.NoFocus
    icon.source: App.icon(iconName, Theme.colors.inactiveIcon)
    icon.width: 20
    icon.height: 20
    icon.color: "transparent"
    Accessible.name: tooltip
    ToolTip.visible: hovered && tooltip !== ""
    ToolTip.text: tooltip
    ToolTip.delay: 500
}
