import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halvory

// A filled input: no visible line until focused, corner radius 8.
TextField {
    id: field
    leftPadding: Theme.inputHorizontalPadding
    rightPadding: Theme.inputHorizontalPadding
    topPadding: Theme.inputVerticalPadding
    bottomPadding: Theme.inputVerticalPadding
    color: Theme.colors.onSurface
    placeholderTextColor: Theme.colors.inputHint
    font.family: Theme.fontFamily
    background: Rectangle {
        implicitHeight: 48
        radius: Theme.inputRadius
        color: Theme.colors.inputFill
        border.width: field.activeFocus ? Theme.focusedBorderWidth : 0
        border.color: Theme.colors.inputFocusedBorder
    }
}
