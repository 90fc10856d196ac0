import QtQuick
import QtQuick.Controls
import Halvory

// The page of a screen that is not part of the program yet: empty, with a
// back button whenever something can be popped.
Page {
    objectName: "emptyPage"
    property string routeName
    background: Rectangle { color: Theme.colors.scaffoldBackground }
    header: ThemedAppBar {
        visible: App.router.canPop()
        leading: TapEffectIcon {
            objectName: "emptyPageBack"
            source: App.icon("arrow_left", Theme.colors.onBackground)
            onTapped: App.router.pop()
        }
    }
}
