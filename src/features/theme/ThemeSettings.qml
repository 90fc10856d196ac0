import QtQuick

// The page of the route "/theme-settings".
ThemeSettingsView {
}
