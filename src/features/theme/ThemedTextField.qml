import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A filled input: no visible line until focused, corner radius 8.
TextField {
    id: field
    leftPadding: theme.inputHorizontalPadding
    rightPadding: theme.inputHorizontalPadding
    topPadding: theme.inputVerticalPadding
    bottomPadding: theme.inputVerticalPadding
    color: theme.colors.onSurface
    placeholderTextColor: theme.colors.inputHint
    font.family: theme.fontFamily
    background: Rectangle {
        implicitHeight: 48
        radius: theme.inputRadius
        color: theme.colors.inputFill
        border.width: field.activeFocus ? theme.focusedBorderWidth : 0
        border.color: theme.colors.inputFocusedBorder
    }
}
