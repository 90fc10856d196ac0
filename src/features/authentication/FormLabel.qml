import QtQuick
import QtQuick.Controls

// The caption above a form field.
Label {
    color: theme.colors.secondaryText
    font.family: theme.fontFamily
    font.pixelSize: 13
}
