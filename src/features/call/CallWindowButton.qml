import QtQuick
import QtQuick.Controls
import Halvory

// One of the call window header's icon buttons, with its tooltip.
ToolButton {
    id: button
    required property string iconName
    required property string tip
    icon.source: App.icon(iconName, Theme.colors.onSurface)
    icon.width: 20
    icon.height: 20
    ToolTip.visible: hovered
    ToolTip.text: tip
    ToolTip.delay: 500
}
