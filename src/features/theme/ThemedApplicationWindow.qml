import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halvory

// The application window in the current theme: Material's light/dark, primary,
// accent, background and foreground follow Theme, and every text uses its font.
// Buttons keep the case their texts are written in (the style's own capitals
// made "CANCEL" beside "Cancel").
ApplicationWindow {
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.colors.primary
    Material.accent: Theme.colors.primary
    Material.background: Theme.colors.scaffoldBackground
    Material.foreground: Theme.colors.onBackground
    color: Theme.colors.scaffoldBackground
    font.family: Theme.fontFamily
    font.letterSpacing: Theme.letterSpacing
    font.capitalization: Font.MixedCase
}
