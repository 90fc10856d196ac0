import QtQuick
import QtQuick.Controls
import Halvory

// The outlined button: primary text on a 10% primary fill, a 30% primary
// outline, corner radius 8, padding 8 by 4.
Button {
    id: button
    font.family: Theme.fontFamily
    leftPadding: Theme.outlinedButtonHorizontalPadding
    rightPadding: Theme.outlinedButtonHorizontalPadding
    topPadding: Theme.outlinedButtonVerticalPadding
    bottomPadding: Theme.outlinedButtonVerticalPadding
    contentItem: Label {
        textFormat: Text.PlainText
        text: button.text
        font: button.font
        color: Theme.colors.outlinedButtonForeground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 36
        implicitWidth: 64
        radius: Theme.buttonRadius
        color: Theme.colors.outlinedButtonBackground
        border.width: 1
        border.color: Theme.colors.outlinedButtonOutline
        opacity: button.enabled ? 1 : 0.4
    }
}
