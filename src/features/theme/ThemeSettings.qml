import QtQuick
import Halvory

// The page of the route "/theme-settings".
ThemeSettingsView {
    themeCubit: App.themeCubit
}
