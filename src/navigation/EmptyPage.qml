import QtQuick
import QtQuick.Controls
import Halvory

// The page of a screen that is not part of the program yet: empty, with a
// back button whenever something can be popped.
Page {
    objectName: "emptyPage"
    property string routeName
    background: Rectangle { color: theme.colors.scaffoldBackground }
    header: ThemedAppBar {
        visible: app.router.canPop()
        leading: TapEffectIcon {
            objectName: "emptyPageBack"
            source: app.icon("arrow_left", theme.colors.onBackground)
            onTapped: app.router.pop()
        }
    }
}
