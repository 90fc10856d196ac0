import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halvory

// The filled button: primary background, onPrimary text, corner radius 8.
Button {
    id: button
    font.family: Theme.fontFamily
    contentItem: Label {
        textFormat: Text.PlainText
        text: button.text
        font: button.font
        color: Theme.colors.elevatedButtonForeground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 40
        implicitWidth: 64
        radius: Theme.buttonRadius
        color: Theme.colors.elevatedButtonBackground
        opacity: button.enabled ? (button.down ? 0.85 : 1) : 0.4
    }
}
