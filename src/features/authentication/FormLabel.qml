import QtQuick
import QtQuick.Controls
import Halvory

// The caption above a form field.
Label {
    textFormat: Text.PlainText
    color: Theme.colors.secondaryText
    font.family: Theme.fontFamily
    font.pixelSize: 13
}
