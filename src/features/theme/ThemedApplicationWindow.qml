import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The application window in the current theme: Material's light/dark, primary,
// accent, background and foreground follow Theme, and every text uses its font.
ApplicationWindow {
    Material.theme: theme.dark ? Material.Dark : Material.Light
    Material.primary: theme.colors.primary
    Material.accent: theme.colors.primary
    Material.background: theme.colors.scaffoldBackground
    Material.foreground: theme.colors.onBackground
    color: theme.colors.scaffoldBackground
    font.family: theme.fontFamily
    font.letterSpacing: theme.letterSpacing
}
