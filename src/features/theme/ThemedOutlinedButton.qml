import QtQuick
import QtQuick.Controls

// The outlined button: primary text on a 10% primary fill, a 30% primary
// outline, corner radius 8, padding 8 by 4.
Button {
    id: button
    font.family: theme.fontFamily
    leftPadding: theme.outlinedButtonHorizontalPadding
    rightPadding: theme.outlinedButtonHorizontalPadding
    topPadding: theme.outlinedButtonVerticalPadding
    bottomPadding: theme.outlinedButtonVerticalPadding
    contentItem: Label {
        text: button.text
        font: button.font
        color: theme.colors.outlinedButtonForeground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 36
        implicitWidth: 64
        radius: theme.buttonRadius
        color: theme.colors.outlinedButtonBackground
        border.width: 1
        border.color: theme.colors.outlinedButtonOutline
        opacity: button.enabled ? 1 : 0.4
    }
}
