import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The filled button: primary background, onPrimary text, corner radius 8.
Button {
    id: button
    font.family: theme.fontFamily
    contentItem: Label {
        text: button.text
        font: button.font
        color: theme.colors.elevatedButtonForeground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 40
        implicitWidth: 64
        radius: theme.buttonRadius
        color: theme.colors.elevatedButtonBackground
        opacity: button.enabled ? (button.down ? 0.85 : 1) : 0.4
    }
}
